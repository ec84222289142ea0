# A cross build compiles GoogleTest from its sources (CUBE_GTEST_SOURCE_DIR) for the target.
if(CUBE_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CUBE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# cube_test(NAME SOURCES... LIBS ...): one GoogleTest executable, its cases registered with CTest.
function(cube_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} cube_test_support GTest::gtest GTest::gtest_main cube_warnings)
  # Where the built programs and the source tree are, for tests that run programs or read data.
  target_compile_definitions(${name} PRIVATE CUBE_BIN_DIR="${CMAKE_BINARY_DIR}/bin" CUBE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(WIN32)
    # Under Wine each start costs a second or more: one CTest test per executable.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
