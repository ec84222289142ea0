# The door kit's API reference, made by Doxygen from the public headers (the HEADERS file set)
# and the guide into build/docs/api/html whenever they change, as part of the build when
# Doxygen is there. A warning fails it; tests/kitlib runs it again as a test.
find_program(DOXYGEN_PROGRAM doxygen)
get_target_property(doorkit_public_headers doorkit HEADER_SET)
set(doorkit_api_sources ${PROJECT_SOURCE_DIR}/docs/door-guide.md ${doorkit_public_headers})
list(JOIN doorkit_api_sources " " DOORKIT_API_INPUT)
set(DOORKIT_API_DIR ${PROJECT_BINARY_DIR}/docs/api)
set(DOORKIT_DOXYFILE ${PROJECT_BINARY_DIR}/docs/Doxyfile CACHE INTERNAL "")
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${DOORKIT_DOXYFILE} @ONLY)
if(DOXYGEN_PROGRAM)
  add_custom_command(OUTPUT ${DOORKIT_API_DIR}/html/index.html
                     COMMAND ${DOXYGEN_PROGRAM} ${DOORKIT_DOXYFILE}
                     DEPENDS ${doorkit_api_sources} ${DOORKIT_DOXYFILE}
                     COMMENT "The door kit's API reference in ${DOORKIT_API_DIR}/html" VERBATIM)
  add_custom_target(doorkit_api_reference ALL DEPENDS ${DOORKIT_API_DIR}/html/index.html)
  install(DIRECTORY ${DOORKIT_API_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libdoorkit-dev/api
          COMPONENT dev)
endif()
