# The folder services build on the file system services of src/files; they are built once those are.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../files/PMacFileSystem.cpp)
  target_sources(gplatform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystemFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystemIteratorImp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PMacLockFileImp.cpp
  )
endif()
