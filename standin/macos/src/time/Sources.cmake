target_sources(standin_macos PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
)
