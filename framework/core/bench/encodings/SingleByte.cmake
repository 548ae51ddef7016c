# Benchmarks of the UTF-8 and single-byte encodings against ICU's converters and glibc's iconv.
find_package(ICU COMPONENTS uc)
if(ICU_FOUND)
  sendric_bench(gcore_bench_encodings ${CMAKE_CURRENT_LIST_DIR}/GEncodingsBench.cpp)
  if(TARGET gcore_bench_encodings)
    target_link_libraries(gcore_bench_encodings PRIVATE g::core ICU::uc)
    target_include_directories(gcore_bench_encodings PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
  endif()
endif()
