# Single-byte table encodings, UTF-8 and the platform encodings.
target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GMacExpertEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GMacRomanEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPDFDocEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPlatformEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPlatformEncodingFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GSimpleEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GSingleByteTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStandardEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUTF8Encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GWinAnsiEncoding.cpp
)
