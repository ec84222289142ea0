# The Debian package libdoorkit-dev beside the game's: the door kit for door authors, that is
# the install component "dev" (the headers, the static libraries, the CMake package and the
# pkg-config file; cmake/DoorkitInstall.cmake) with the guide, the API reference and the example
# doors. The game's package, cubeclimber, keeps everything else.
install(DIRECTORY docs/ examples DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libdoorkit-dev COMPONENT dev
        PATTERN Doxyfile.in EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libdoorkit-dev COMPONENT dev)
install(FILES packaging/libdoorkit-dev.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME libdoorkit-dev COMPONENT dev)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME cubeclimber)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdoorkit-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, pkgconf, libgtest-dev, python3-pyte")
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "door kit for BBS doors (development files)\nThe door kit that Cubeclimber is built on, for doors of one's own: drop files,\nthe caller's line (standard input and output, sockets, telnet, serial), screens\nin code page 437 and colour, keys and waits, the sysop's keys, shared files\nunder locks, time limits and the log; with a fake line and clock for a door's\ntests, a guide and example doors.")
# A package of components takes its description from its component, and each package has a
# summary of its own (CPack would put the one summary before both): the game's as above.
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
# cpack builds what this package holds before it packs it.
set(doorkit_packed doorkit cube_packaging_files)
foreach(target cube_test_support doorkit_api_reference)
  if(TARGET ${target})
    list(APPEND doorkit_packed ${target})
  endif()
endforeach()
list(JOIN doorkit_packed " " doorkit_packed)
list(APPEND CPACK_INSTALL_COMMANDS "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${doorkit_packed}")
