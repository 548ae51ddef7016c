target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GHashMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GThreadSafeRefCount.cpp
)
