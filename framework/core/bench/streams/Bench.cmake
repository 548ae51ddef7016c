sendric_bench(gcore_bench_textstreams
  ${CMAKE_CURRENT_LIST_DIR}/GTextStreamBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../tests/text/TextEncodings.cpp
)
if(TARGET gcore_bench_textstreams)
  target_link_libraries(gcore_bench_textstreams PRIVATE g::platform g::core)
  target_include_directories(gcore_bench_textstreams PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
