target_sources(standin_macos_tests PRIVATE
  tests/text/CFStringTest.cpp
)
