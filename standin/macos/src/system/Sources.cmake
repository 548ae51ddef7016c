target_sources(standin_macos PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppleLanguages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sysctl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemVersion.cpp
)
