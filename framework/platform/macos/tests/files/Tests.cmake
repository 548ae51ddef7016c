target_sources(gplatform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystemLinksTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PMacFileSystemTest.cpp
)
