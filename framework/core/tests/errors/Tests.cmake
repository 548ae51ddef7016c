target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GExceptionContextScopeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GExceptionTest.cpp
)
