target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPathName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringIDPathNameArg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PathText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PMachOPathNameImp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PMacPathNameImpBase.cpp
)
