target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GMutex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GThread.cpp
)
