target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GDefaultProgressCenterTest.cpp
)
