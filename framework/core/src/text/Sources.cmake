target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBufferUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringUtilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringUtilitiesDecode.cpp
)
