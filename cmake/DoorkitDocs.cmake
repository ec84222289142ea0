# The door kit's API reference, made by Doxygen from the public headers (the HEADERS file set)
# and the guide: `cmake --build build --target doorkit_api_reference` writes build/docs/api/html.
# A warning fails it (tests/kitlib runs it).
find_program(DOXYGEN_PROGRAM doxygen)
get_target_property(doorkit_public_headers doorkit HEADER_SET)
set(DOORKIT_API_INPUT ${PROJECT_SOURCE_DIR}/docs/door-guide.md)
foreach(header IN LISTS doorkit_public_headers)
  string(APPEND DOORKIT_API_INPUT " ${header}")
endforeach()
set(DOORKIT_API_DIR ${PROJECT_BINARY_DIR}/docs/api)
set(DOORKIT_DOXYFILE ${PROJECT_BINARY_DIR}/docs/Doxyfile CACHE INTERNAL "")
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${DOORKIT_DOXYFILE} @ONLY)
if(DOXYGEN_PROGRAM)
  add_custom_target(doorkit_api_reference COMMAND ${DOXYGEN_PROGRAM} ${DOORKIT_DOXYFILE}
                    COMMENT "The door kit's API reference in ${DOORKIT_API_DIR}/html" VERBATIM)
endif()
