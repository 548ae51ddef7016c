target_sources(pplink PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPPRegistry.cpp
)
