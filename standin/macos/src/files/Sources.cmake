target_sources(standin_macos PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Bundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileAttributes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileManager.cpp
)
