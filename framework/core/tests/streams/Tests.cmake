target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBufferedInStreamDecoratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GDecryptInStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GHexDecodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GMemoryInStreamTest.cpp
)
