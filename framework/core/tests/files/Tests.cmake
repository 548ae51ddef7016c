target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GFileStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemDeleteCopyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileSystemUniqueNamesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GFileTypeTest.cpp
)
