target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GDateTimeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStopwatchTest.cpp
)
