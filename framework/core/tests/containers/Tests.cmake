target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBufferTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GArrayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GHashMapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GThreadTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GThreadSafeRefCountTest.cpp
)

# A German locale (decimal comma) for the number-text tests, compiled into the build tree when the system has
# none installed; the tests skip with a reason when localedef cannot make it.
set(GBUFFER_TEST_LOCPATH ${CMAKE_CURRENT_BINARY_DIR}/locales)
add_custom_command(
  OUTPUT ${GBUFFER_TEST_LOCPATH}/de_DE.UTF-8/LC_NUMERIC
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GBUFFER_TEST_LOCPATH}
  COMMAND sh -c "localedef -c -i de_DE -f UTF-8 ${GBUFFER_TEST_LOCPATH}/de_DE.UTF-8 >/dev/null 2>&1; mkdir -p ${GBUFFER_TEST_LOCPATH}/de_DE.UTF-8; touch ${GBUFFER_TEST_LOCPATH}/de_DE.UTF-8/LC_NUMERIC"
  VERBATIM)
add_custom_target(gcore_tests_locales DEPENDS ${GBUFFER_TEST_LOCPATH}/de_DE.UTF-8/LC_NUMERIC)
add_dependencies(gcore_tests gcore_tests_locales)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GBufferTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "GBUFFER_TEST_LOCPATH=\"${GBUFFER_TEST_LOCPATH}\"")
