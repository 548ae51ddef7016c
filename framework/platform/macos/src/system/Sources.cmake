target_sources(gplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PMacXSystemInfo.cpp
)
