target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBin2TextStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GBufferedInStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GBufferedInStreamDecorator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GDecryptInStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GHexDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GInStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GMemoryInStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GOutStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GText2BinStream.cpp
)
