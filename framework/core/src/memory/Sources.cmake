target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GAllocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GAllocatorIdler.cpp
)
