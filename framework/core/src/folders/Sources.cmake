target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemDeleteCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemIterator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemSpecialFolders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLockFile.cpp
)
