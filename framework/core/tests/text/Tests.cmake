set(GCORE_TEXT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GBufferUtilsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringUtilitiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEncodings.cpp
)
target_sources(gcore_tests PRIVATE ${GCORE_TEXT_TEST_SOURCES})

# The same tests once more with the platform layer's encodings installed, so that the cases that need NFC run
# too. The platform layer is read after the core, so this program is made at the end of the configuration.
function(gcore_text_platform_tests)
  if(NOT TARGET gplatform)
    return()
  endif()
  add_executable(gcore_text_platform_tests ${ARGN})
  sendric_warnings(gcore_text_platform_tests)
  target_link_libraries(gcore_text_platform_tests PRIVATE g::platform GTest::gtest GTest::gtest_main)
  add_test(NAME gcore_text_platform_tests COMMAND gcore_text_platform_tests)
endfunction()
# (A deferred call reads its arguments when it runs, so the source list is written into it now.)
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL gcore_text_platform_tests \
  ${GCORE_TEXT_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/PlatformEncodings.cpp)")
