target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GStringIDLengthArg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUnits.cpp
)
