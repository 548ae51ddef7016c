target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GDictText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefFileModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefMemoryModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefSharedFileModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GPrefsPathNames.cpp
)
