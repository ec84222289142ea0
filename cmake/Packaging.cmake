# What `cmake --install` puts in place besides the programs, and the Debian package that cpack
# builds from it: cubeclimber_<version>_<arch>.deb.
include(GNUInstallDirs)
install(FILES packaging/man/cubeclmb.6 packaging/man/cbcfg.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET cbleague)
  install(FILES packaging/man/cbleague.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
set(CUBE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/cubeclimber)
install(FILES README.md packaging/install-xtrn.ini DESTINATION ${CUBE_DOC_DIR})
install(FILES demo/cubeclmb.cfg DESTINATION ${CUBE_DOC_DIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubeclimber)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice betting game for bulletin board systems (a BBS door)")
set(CPACK_PACKAGE_DESCRIPTION
    "Cubeclimber runs as a door of a BBS: callers bet on whether the next die shows more or\nfewer pips, and the month's richest players are listed on score boards and bulletins.\nCBCFG configures it.")
set(CPACK_PACKAGE_CONTACT "Cubeclimber sysops <sysop@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs as a sysop runs them: without their debugging symbols.
set(CPACK_STRIP_FILES ON)
include(${CMAKE_CURRENT_LIST_DIR}/DevPackage.cmake)
include(CPack)
