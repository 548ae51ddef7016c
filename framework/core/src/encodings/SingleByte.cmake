# Single-byte table encodings, UTF-8 and the platform encodings.
target_sources(gcore PRIVATE
  src/encodings/GSingleByteTables.cpp
)
