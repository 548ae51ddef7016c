target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GUserMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUserMessageHandler.cpp
)
