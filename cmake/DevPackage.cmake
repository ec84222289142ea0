# The Debian package libdoorkit-dev beside the game's: the door kit for door authors, that is
# the install component "dev" (the headers, the static libraries, the CMake package and the
# pkg-config file; cmake/DoorkitInstall.cmake) with the guide, the API reference and the example
# doors. The game's package, cubeclimber, keeps everything else.
install(DIRECTORY docs/ examples DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libdoorkit-dev COMPONENT dev
        PATTERN Doxyfile.in EXCLUDE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME cubeclimber)
# A package of components takes its description from its component: the game's as above.
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdoorkit-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, pkgconf, libgtest-dev, python3-pyte")
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "Door kit for BBS doors (development files)\nThe door kit that Cubeclimber is built on, for writing doors of one's own: drop files, the\ncaller's line (standard input and output, sockets, telnet, serial), screens in code page 437\nand colour, keys and waits, the sysop's keys, shared files under locks, the time limits and\nthe log; with a fake line and clock for a door's tests, a guide and example doors.")
