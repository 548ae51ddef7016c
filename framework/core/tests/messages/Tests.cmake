target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GUserMessageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUserMessageHandlerTest.cpp
)
