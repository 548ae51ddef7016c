target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GDateTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStopwatch.cpp
)
