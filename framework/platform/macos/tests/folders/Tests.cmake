# The folder tests need the file system services of src/files; they join the test program once those are built.
if(EXISTS ${PROJECT_SOURCE_DIR}/framework/platform/macos/src/files/PMacFileSystem.cpp)
  target_sources(gplatform_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GFileSystemIteratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GLockFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GSpecialFoldersTest.cpp
  )
endif()
