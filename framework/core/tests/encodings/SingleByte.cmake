target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GPlatformEncodingFactoryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GSimpleEncodingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUTF8EncodingTest.cpp
)
