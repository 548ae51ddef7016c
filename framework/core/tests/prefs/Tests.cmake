target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GDictTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefFileModuleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefModuleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefsTest.cpp
)
