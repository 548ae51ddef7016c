// The exception classes.
#include "core/GException.h"

#include "core/GOutOfMemory.h"

GException::GException(u32 inCode) : mCode(inCode) {}

GException::~GException() = default;

u32 GException::GetCode() const { return mCode; }

GSimpleException::~GSimpleException() = default;

GAbortException::~GAbortException() = default;

GMemoryException::~GMemoryException() = default;

void GThrowMemoryException() { throw GMemoryException(); }
