target_sources(gcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GFileBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileInStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileOutStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemUniqueNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileType.cpp
)
