target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPathNameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringIDPathNameArgTest.cpp
)
