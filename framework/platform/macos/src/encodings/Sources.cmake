# The macOS platform encodings over CoreFoundation strings.
target_sources(gplatform PRIVATE
  src/encodings/PMacPlatformEncoding.cpp
  src/encodings/PMacPlatformEncodingFactory.cpp
)
