target_sources(gplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PMacXProcessInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PUNIXSessionInfo.cpp
)
