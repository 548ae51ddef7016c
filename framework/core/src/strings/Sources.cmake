target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GLanguageList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringDump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringFileReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringID.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringTables.cpp
)
