target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GException.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GExceptionContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GExceptionContextPathName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GExceptionStrings.cpp
)
