// What CoreServices' atomic operations give the system on a Mac, played with the compiler's atomic built-ins.
#pragma once

#include <cstdint>

// Stores inNew in *ioAddress when it holds inOld, as one atomic step with full ordering; true when it stored.
// The word may live in memory shared with other processes; it must be 4-byte aligned.
bool CompareAndSwap(std::uint32_t inOld, std::uint32_t inNew, std::uint32_t* ioAddress);
