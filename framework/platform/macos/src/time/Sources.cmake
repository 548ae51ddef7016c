target_sources(gplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GStopwatchUpTime.cpp
)
