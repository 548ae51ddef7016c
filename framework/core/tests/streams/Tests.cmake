target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBin2TextStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GBufferedInStreamDecoratorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GDecryptInStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GHexDecodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GMemoryInStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringUtilitiesDecodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GText2BinStreamTest.cpp
)
# The text reader, writer and decoding read the platform's facts (byte order, line ends) and its system
# encoding, so their tests run with the platform layer.
target_link_libraries(gcore_tests PRIVATE g::platform)
