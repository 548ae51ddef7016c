target_sources(gplatform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PMacXProcessInfoTest.cpp)
# The helper processes of the stand-in's process tests, named with 16 and 20 characters.
target_include_directories(gplatform_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..
  ${PROJECT_SOURCE_DIR}/standin/macos/tests/process)
target_compile_definitions(gplatform_tests PRIVATE
  HELPER_16_PATH="$<TARGET_FILE:standin_process_helper_16>"
  HELPER_20_PATH="$<TARGET_FILE:standin_process_helper_20>")
add_dependencies(gplatform_tests standin_process_helper_16 standin_process_helper_20)
