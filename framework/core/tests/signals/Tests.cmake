target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GSignalTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GSubjectTTest.cpp
)
