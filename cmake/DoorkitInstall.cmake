# The door kit installed as a library for other doors: the headers of its public interface,
# the static library, a CMake package (find_package(doorkit) gives doorkit::doorkit, and with
# the test support doorkit::testing) and a pkg-config file, all in the install component "dev".
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Where the CMake package lies; the test support (tests/support) installs its targets there too.
set(DOORKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/doorkit CACHE INTERNAL "")

install(TARGETS doorkit EXPORT doorkitTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT doorkitTargets NAMESPACE doorkit:: DESTINATION ${DOORKIT_CMAKE_DIR} COMPONENT dev)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/doorkitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/doorkitConfig.cmake INSTALL_DESTINATION ${DOORKIT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/doorkitConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/doorkitConfig.cmake ${PROJECT_BINARY_DIR}/doorkitConfigVersion.cmake
  DESTINATION ${DOORKIT_CMAKE_DIR} COMPONENT dev)

# pkg-config finds the prefix from where the file lies, so the installed tree may be moved.
set(DOORKIT_PC_PREFIX "\${pcfiledir}/..")
string(REPLACE "/" ";" libdir_parts ${CMAKE_INSTALL_LIBDIR})
foreach(part IN LISTS libdir_parts)
  string(APPEND DOORKIT_PC_PREFIX "/..")
endforeach()
set(DOORKIT_PC_SYSTEM_LIBS "")
if(WIN32)
  set(DOORKIT_PC_SYSTEM_LIBS "-lws2_32 -ladvapi32")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/doorkit.pc.in ${PROJECT_BINARY_DIR}/doorkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/doorkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
