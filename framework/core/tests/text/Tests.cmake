target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GBufferUtilsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GStringUtilitiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEncodings.cpp
)
