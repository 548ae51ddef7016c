// GBufferedInStream: the destructor of the interface.
#include "core/GBufferedInStream.h"

GBufferedInStream::~GBufferedInStream() = default;
