target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GAllocatorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GAllocatorIdlerTest.cpp
)
