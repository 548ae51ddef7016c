target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GASCIIEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GCharCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GCustomEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GGlyphTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPlatformNewline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUnicodeEncoding.cpp
)
