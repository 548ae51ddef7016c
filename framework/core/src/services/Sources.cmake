target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GflFlavorData.cpp
)
