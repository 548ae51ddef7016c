target_sources(pplink_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPPRegistryTest.cpp
)
