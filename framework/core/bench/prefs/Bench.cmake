# The preferences file benchmark measures against QSettings (Qt Core) and Boost.PropertyTree; Qt is looked for here
# only, for this benchmark.
find_package(Qt5 COMPONENTS Core QUIET)
if(Qt5Core_FOUND)
  sendric_bench(gcore_bench_prefs
    ${CMAKE_CURRENT_LIST_DIR}/GPrefFileModuleBench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../../tests/text/TextEncodings.cpp
  )
  target_link_libraries(gcore_bench_prefs PRIVATE g::platform g::core Qt5::Core)
  target_include_directories(gcore_bench_prefs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
else()
  message(STATUS "Qt5 Core not found: the preferences benchmark is not built")
endif()
