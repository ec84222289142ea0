# What `cmake --install` puts in place besides the programs, and the Debian package that cpack
# builds from it: cubeclimber_<version>_<arch>.deb.
include(GNUInstallDirs)
set(CUBE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/cubeclimber)

# Man pages and the changelog go in compressed, as Debian installs them.
set(CUBE_GZIPPED)
set(CUBE_PACKED_SOURCES packaging/man/cubeclmb.6 packaging/man/cbcfg.6 packaging/changelog)
if(TARGET cbleague)
  list(APPEND CUBE_PACKED_SOURCES packaging/man/cbleague.6)
endif()
foreach(source ${CUBE_PACKED_SOURCES})
  get_filename_component(name ${source} NAME)
  set(gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND CUBE_GZIPPED ${gzipped})
endforeach()
add_custom_target(cube_packaging_files ALL DEPENDS ${CUBE_GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/packaging/cubeclmb.6.gz ${CMAKE_BINARY_DIR}/packaging/cbcfg.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET cbleague)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/cbleague.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright DESTINATION ${CUBE_DOC_DIR})
install(FILES README.md packaging/install-xtrn.ini DESTINATION ${CUBE_DOC_DIR})
install(FILES packaging/cubeclmb.cfg DESTINATION ${CUBE_DOC_DIR}/examples)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME cubeclimber)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubeclimber)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice betting game for bulletin board systems (a BBS door)")
set(CPACK_PACKAGE_DESCRIPTION
    "Cubeclimber runs as a door of a BBS: callers bet on whether the next die shows\nmore or fewer pips, and the month's richest players are listed on score boards\nand bulletins. CBCFG configures it.")
set(CPACK_PACKAGE_CONTACT "Cubeclimber maintainers <maintainers@users.noreply.c-seed-63b9cf87.example>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs as a sysop runs them: without their debugging symbols.
set(CPACK_STRIP_FILES ON)
# cpack builds only what it packs, in parallel, rather than the whole tree (tests and tools
# included) one file at a time: the install step no longer builds `all`, and cpack first
# builds the packed targets.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
cmake_host_system_information(RESULT CUBE_CORES QUERY NUMBER_OF_LOGICAL_CORES)
set(CUBE_PACKED_TARGETS cubeclmb cbcfg cube_packaging_files doorkit)
foreach(target cbleague cube_test_support)
  if(TARGET ${target})
    list(APPEND CUBE_PACKED_TARGETS ${target})
  endif()
endforeach()
string(REPLACE ";" " " CUBE_PACKED_TARGETS "${CUBE_PACKED_TARGETS}")
set(CPACK_INSTALL_COMMANDS
    "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${CUBE_PACKED_TARGETS} --parallel ${CUBE_CORES}")
include(${CMAKE_CURRENT_LIST_DIR}/DevPackage.cmake)
include(CPack)
