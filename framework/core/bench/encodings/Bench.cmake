sendric_bench(gcore_bench_glyphtables ${CMAKE_CURRENT_LIST_DIR}/GlyphTablesBench.cpp)
target_link_libraries(gcore_bench_glyphtables PRIVATE g::core)
target_include_directories(gcore_bench_glyphtables PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../src/encodings ${CMAKE_CURRENT_LIST_DIR}/..)
