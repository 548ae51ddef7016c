# NFC through the platform encoding against ICU's normaliser.
find_package(ICU COMPONENTS uc)
if(ICU_FOUND)
  sendric_bench(gplatform_bench_encodings ${CMAKE_CURRENT_LIST_DIR}/PMacPlatformEncodingBench.cpp)
  if(TARGET gplatform_bench_encodings)
    target_link_libraries(gplatform_bench_encodings PRIVATE g::platform ICU::uc)
    target_include_directories(gplatform_bench_encodings PRIVATE ${PROJECT_SOURCE_DIR}/framework/core/bench)
  endif()
endif()
