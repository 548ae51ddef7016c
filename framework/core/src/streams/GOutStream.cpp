// GOutStream: the destructor and the default operations that do nothing.
#include "core/GOutStream.h"

GOutStream::~GOutStream() = default;

i64 GOutStream::Skip(i64) { return 0; }

void GOutStream::Rewind() {}

void GOutStream::Flush() {}
