target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GASCIIEncodingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GCharCodeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GCustomEncodingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUnicodeEncodingTest.cpp
)
# The tests read the generated glyph tables directly.
target_include_directories(gcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../src/encodings)
