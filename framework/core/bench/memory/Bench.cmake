sendric_bench(gcore_bench_allocator ${CMAKE_CURRENT_LIST_DIR}/GAllocatorBench.cpp)
target_link_libraries(gcore_bench_allocator PRIVATE g::core ${CMAKE_DL_LIBS})
