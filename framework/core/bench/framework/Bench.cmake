sendric_bench(gcore_bench_framework ${CMAKE_CURRENT_LIST_DIR}/GFrameworkBench.cpp)
if(TARGET gcore_bench_framework)
  target_link_libraries(gcore_bench_framework PRIVATE g::core)
endif()
