target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GProgressCenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GDefaultProgressCenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GProgressIndicator.cpp
)
