target_include_directories(gcore_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(gcore_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GflFlavorDataTest.cpp
)
