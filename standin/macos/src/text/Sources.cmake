# CoreFoundation strings: text conversion and normalisation over ICU.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_sources(standin_macos PRIVATE
  src/text/CFBase.cpp
  src/text/CFString.cpp
)
target_link_libraries(standin_macos PRIVATE ICU::uc ICU::i18n)
