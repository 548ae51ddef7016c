sendric_bench(gplatform_bench_process ${CMAKE_CURRENT_LIST_DIR}/PMacXProcessInfoBench.cpp)
if(TARGET gplatform_bench_process)
  target_link_libraries(gplatform_bench_process PRIVATE g::platform)
  target_include_directories(gplatform_bench_process PRIVATE ${PROJECT_SOURCE_DIR}/standin/macos/tests/process
    ${PROJECT_SOURCE_DIR}/framework/core/bench)
  target_compile_definitions(gplatform_bench_process PRIVATE
    HELPER_16_PATH="$<TARGET_FILE:standin_process_helper_16>")
  add_dependencies(gplatform_bench_process standin_process_helper_16)
endif()
