// The use-counted base of shared objects.
#include "core/GThreadSafeRefCount.h"

GThreadSafeRefCount::~GThreadSafeRefCount() = default;
