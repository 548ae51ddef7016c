target_include_directories(gcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GLanguageListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringDumpTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringFilesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringIDTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringTablesTest.cpp
)
