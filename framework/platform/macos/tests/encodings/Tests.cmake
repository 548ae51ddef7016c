target_sources(gplatform_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PMacPlatformEncodingTest.cpp
)
# The encoding tests share the framework's encoding fixtures.
target_include_directories(gplatform_tests PRIVATE ${PROJECT_SOURCE_DIR}/framework/core/tests/encodings)
