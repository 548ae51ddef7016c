target_sources(gplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystemCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PUNIXFileImp.cpp
)
