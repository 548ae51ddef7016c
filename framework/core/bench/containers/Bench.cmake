# Hash maps are measured at -O3, one peer per program, so that inlining budgets do not favour either side.
sendric_bench(gcore_bench_hashmap ${CMAKE_CURRENT_LIST_DIR}/GHashMapBench.cpp)
target_link_libraries(gcore_bench_hashmap PRIVATE g::core)
target_compile_options(gcore_bench_hashmap PRIVATE -O3)
target_include_directories(gcore_bench_hashmap PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

sendric_bench(gcore_bench_containers ${CMAKE_CURRENT_LIST_DIR}/GContainersBench.cpp)
target_link_libraries(gcore_bench_containers PRIVATE g::core)
target_include_directories(gcore_bench_containers PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
