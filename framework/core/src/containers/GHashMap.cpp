// The slot counts of the framework's hash maps.
#include "core/GHashMap.h"

#include "core/GException.h"

namespace {

// Ascending slot counts; GetHashTableSize takes the first one that fits.
const i32 kTableSizes[] = {7,     13,    23,    41,    67,     89,     127,    173,     263,     307,
                           389,   467,   587,   751,   937,    1091,   1367,   1709,    2131,    2663,
                           3329,  4177,  5471,  8219,  10949,  13691,  16433,  19181,   21911,   27407,
                           32887, 38371, 43853, 87701, 175433, 350843, 701653, 1403309, 2806597, 5613217};

}  // namespace

// Counts below 6 get 7 slots. Otherwise slots must exceed four thirds of the count, keeping the
// table at most three-quarters full. Example: 30 gives 40, so 41.
i32 GetHashTableSize(i32 inCount) {
  if (inCount < 6)
    return 7;
  const i64 wanted = (4 * static_cast<i64>(inCount)) / 3;
  for (i32 size : kTableSizes) {
    if (size > wanted)
      return size;
  }
  // Past the table, the last size doubles until it fits, and GMemoryException is thrown when the
  // result would overflow an i32.
  i64 size = kTableSizes[sizeof(kTableSizes) / sizeof(kTableSizes[0]) - 1];
  while (size <= wanted)
    size *= 2;
  if (size > 0x7FFFFFFF)
    throw GMemoryException();
  return static_cast<i32>(size);
}
