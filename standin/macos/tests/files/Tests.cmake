target_sources(standin_macos_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BundleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileAttributesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileManagerTest.cpp
)
