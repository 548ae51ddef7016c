sendric_bench(gcore_bench_string
  ${CMAKE_CURRENT_LIST_DIR}/GStringBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../tests/text/TextEncodings.cpp
)
target_link_libraries(gcore_bench_string PRIVATE g::core)
target_include_directories(gcore_bench_string PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
