target_sources(standin_macos PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectRuntime.cpp
)
