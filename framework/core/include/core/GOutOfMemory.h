// Raising the out-of-memory error from headers that cannot include the exception classes.
#pragma once

// Throws GMemoryException. For the containers and buffers, whose headers the exception classes include.
[[noreturn]] void GThrowMemoryException();
