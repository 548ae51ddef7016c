# Helper processes whose names are 16 and 20 characters long; the process tests of the platform layer use
# them too.
add_executable(standin_process_helper_16 ${CMAKE_CURRENT_LIST_DIR}/ProcessHelper.cpp)
set_target_properties(standin_process_helper_16 PROPERTIES OUTPUT_NAME PrinterProcessor)
add_executable(standin_process_helper_20 ${CMAKE_CURRENT_LIST_DIR}/ProcessHelper.cpp)
set_target_properties(standin_process_helper_20 PROPERTIES OUTPUT_NAME SendricHelperLongNam)

target_sources(standin_macos_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProcessTableTest.cpp)
target_include_directories(standin_macos_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(standin_macos_tests PRIVATE
  HELPER_16_PATH="$<TARGET_FILE:standin_process_helper_16>"
  HELPER_20_PATH="$<TARGET_FILE:standin_process_helper_20>")
add_dependencies(standin_macos_tests standin_process_helper_16 standin_process_helper_20)
