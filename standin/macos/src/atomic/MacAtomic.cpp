// CompareAndSwap on the compiler's atomic built-ins (lock-free on 32-bit words, so valid on shared mappings).
#include "standin/MacAtomic.h"

bool CompareAndSwap(std::uint32_t inOld, std::uint32_t inNew, std::uint32_t* ioAddress) {
  return __atomic_compare_exchange_n(ioAddress, &inOld, inNew, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
