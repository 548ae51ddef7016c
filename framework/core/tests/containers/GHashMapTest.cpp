// Tests of the open-addressing hash map: table sizes, growth, probing across removals, ownership, random use.
#include "core/GHashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "CountedValue.h"
#include "core/GBuffer.h"
#include "core/GException.h"
#include "testing/RowName.h"

namespace {

using U32Map = GHashMap<u32, i32>;
// The high bit of an entry's mState marks a used slot. The low 31 bits count the stored keys whose
// home is that slot, wherever those keys sit.
constexpr u32 kUsed = 0x80000000u;

// Checks the per-slot home counts against the keys actually stored.
template <class Map>
void ExpectHomeCountsMatch(const Map& inMap, const std::string& inWhere) {
  // Recounts homes from scratch: each used slot's key adds one to slot hash % capacity. The used
  // slots must then number mCount, and each slot's low 31 bits must equal its recount.
  std::vector<u32> homes(static_cast<size_t>(inMap.mCapacity), 0);
  i32 count = 0;
  for (i32 slot = 0; slot < inMap.mCapacity; ++slot) {
    if (!inMap.IsUsed(slot))
      continue;
    ++homes[GHashOfKey(inMap.KeyAt(slot)) % static_cast<u32>(inMap.mCapacity)];
    ++count;
  }
  ASSERT_EQ(count, inMap.mCount) << inWhere;
  for (i32 slot = 0; slot < inMap.mCapacity; ++slot)
    ASSERT_EQ(inMap.mEntries[slot].mState & 0x7FFFFFFFu, homes[slot]) << inWhere << " slot " << slot;
}

}  // namespace

struct TableSizeRow {
  const char* mName;
  i32 mCount;
  i32 mSize;
};

class GetHashTableSizeRows : public testing::TestWithParam<TableSizeRow> {};

TEST_P(GetHashTableSizeRows, GivesThePrime) { EXPECT_EQ(GetHashTableSize(GetParam().mCount), GetParam().mSize); }

// The size keeps the count at or under three quarters of it. 5 fits 7 (5.25), but 6 needs 13, and
// 10 is over 13 * 0.75 = 9.75, so it needs 23. Past 5613217 the size doubles: 4209913 is over
// 5613217 * 0.75 and gets 11226434, and 8419826 needs a second doubling, 22452868.
const TableSizeRow kTableSizeRows[] = {
    {"Negative", -4, 7},
    {"Zero", 0, 7},
    {"Five", 5, 7},
    {"Six", 6, 13},
    {"Nine", 9, 13},
    {"TenNeedsMoreThanThirteen", 10, 23},
    {"Fourteen", 14, 23},
    {"Fortysix", 46, 67},
    {"JustBelowTheLastPrime", 4209912, 5613217},
    {"AtTheLastPrime", 4209913, 11226434},
    {"FiveMillion", 5000000, 11226434},
    {"TwoDoublings", 8419826, 22452868},
};

INSTANTIATE_TEST_SUITE_P(Rows, GetHashTableSizeRows, testing::ValuesIn(kTableSizeRows), testsupport::RowName());

TEST(GetHashTableSize, SizesBeyondAnI32Throw) { EXPECT_THROW(GetHashTableSize(0x7FFFFFFF), GMemoryException); }

// The capacity changes on the 5th and 17th inserts, the counts that 7 * 3 / 4 and 23 * 3 / 4 give
// when truncated. RemoveAll empties the map but keeps the 67 slots, and Get of a removed key then
// gives 0.
TEST(GHashMap, GrowsAtThreeQuartersLoad) {
  U32Map map;
  EXPECT_EQ(map.mCapacity, 7);
  std::vector<i32> capacities;
  for (u32 key = 1; key <= 17; ++key) {
    map.Insert(key * 1000, static_cast<i32>(key));
    capacities.push_back(map.mCapacity);
  }
  const std::vector<i32> expected = {7, 7, 7, 7, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 67};
  EXPECT_EQ(capacities, expected);
  for (u32 key = 1; key <= 17; ++key)
    EXPECT_EQ(map.Get(key * 1000), static_cast<i32>(key));
  ExpectHomeCountsMatch(map, "after growth");
  map.RemoveAll();
  EXPECT_EQ(map.mCount, 0);
  EXPECT_EQ(map.mCapacity, 67);
  EXPECT_EQ(map.Get(1000), 0);
}

// Keys 0, 7 and 14 share home slot 0 of a new map and sit in slots 0, 1 and 2.
class GHashMapSharedHome : public testing::Test {
protected:
  // A u32 hashes to itself, so 0 % 7, 7 % 7 and 14 % 7 are all 0.
  void SetUp() override {
    for (u32 key : {0u, 7u, 14u})
      mMap.Insert(key, static_cast<i32>(key) + 100);
  }
  U32Map mMap;
};

// Only slot 0 counts the three keys; slots 1 and 2 are used but are home to none. FindSlot of a
// stored key returns its home and puts the slot holding it in the out parameter.
TEST_F(GHashMapSharedHome, SlotsCountTheirHomeKeys) {
  EXPECT_EQ(mMap.mEntries[0].mState, kUsed | 3);
  EXPECT_EQ(mMap.mEntries[1].mState, kUsed);
  EXPECT_EQ(mMap.mEntries[2].mState, kUsed);
  i32 slot = -1;
  EXPECT_EQ(mMap.FindSlot(14, slot), 0);
  EXPECT_EQ(slot, 2);
}

// Removing 7 leaves slot 1 all zero, with no marker, and lowers slot 0's count to 2. Key 14 in
// slot 2 is still found past that empty slot.
TEST_F(GHashMapSharedHome, FindsAcrossARemovedKey) {
  mMap.Remove(7);
  EXPECT_EQ(mMap.mEntries[1].mState, 0u);
  EXPECT_EQ(mMap.mEntries[0].mState, kUsed | 2);
  i32 slot = -1;
  EXPECT_EQ(mMap.Find(14, slot), 0);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(mMap.Get(14), 114);
  EXPECT_EQ(mMap.Find(7, slot), -1);
}

// An absent key returns ~home, here ~0, and is offered the first free slot from its home: the one
// 7 left, which Insert then fills.
TEST_F(GHashMapSharedHome, AbsentKeyIsOfferedTheFirstFreeSlot) {
  mMap.Remove(7);
  i32 slot = -1;
  EXPECT_EQ(mMap.FindSlot(21, slot), ~0);
  EXPECT_EQ(slot, 1);
  mMap.Insert(21, 121);
  EXPECT_TRUE(mMap.IsUsed(1));
  EXPECT_EQ(mMap.KeyAt(1), 21u);
}

// Key 3 hashes to slot 3, which is free, so the first slot tried is the one offered.
TEST_F(GHashMapSharedHome, AbsentKeyOfAnEmptyHomeCostsOneSlot) {
  i32 slot = -1;
  EXPECT_EQ(mMap.FindSlot(3, slot), ~3);
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(mMap.Find(3, slot), -1);
}

TEST_F(GHashMapSharedHome, AbsentKeyBehindAnotherHomesKeyGoesToTheNextFreeSlot) {
  // Slot 1 holds 7 (home 0); key 1 has home 1 with no keys, so it goes to the next free slot, 3.
  i32 slot = -1;
  EXPECT_EQ(mMap.FindSlot(1, slot), ~1);
  EXPECT_EQ(slot, 3);
  // After the insert, slot 1 is used by 7 and also counts key 1 as a home key, while key 1 itself
  // sits in slot 3.
  mMap.Insert(1, 101);
  EXPECT_EQ(mMap.mEntries[1].mState, kUsed | 1);
  EXPECT_EQ(mMap.KeyAt(3), 1u);
  EXPECT_EQ(mMap.FindSlot(1, slot), 1);
  EXPECT_EQ(slot, 3);
}

// Key 8 takes slot 1, which 7 left free. Removing both keys of home 0 sets slot 0 back to 0, and
// slot 1 keeps its key and its count.
TEST_F(GHashMapSharedHome, RemovingTheLastKeyOfAHomeClearsItsCount) {
  mMap.Remove(7);
  mMap.Insert(8, 108);  // home 1, stored in the free slot 1
  EXPECT_EQ(mMap.mEntries[1].mState, kUsed | 1);
  mMap.Remove(0);
  mMap.Remove(14);
  EXPECT_EQ(mMap.mEntries[0].mState, 0u);
  EXPECT_EQ(mMap.mEntries[1].mState, kUsed | 1);
  EXPECT_EQ(mMap.Get(8), 108);
  EXPECT_EQ(mMap.mCount, 1);
}

TEST(GHashMap, EnumeratesInSlotOrder) {
  U32Map map;
  for (u32 key : {5u, 3u, 1u, 8u})  // 8 has home 1, taken by 1: it goes to slot 2
    map.Insert(key, 0);
  std::vector<u32> keys;
  // Walking slots from 0 gives keys in slot order, not insertion order.
  for (i32 slot = 0; slot < map.mCapacity; ++slot) {
    if (map.IsUsed(slot))
      keys.push_back(map.KeyAt(slot));
  }
  EXPECT_EQ(keys, (std::vector<u32>{1, 8, 3, 5}));
}

// A second Insert of an equal key replaces the value and keeps the count at 1. Get of an absent
// key gives an empty value, equal to kEmpty.
TEST(GHashMap, InsertOfAStoredKeyAssigns) {
  GHashMap<GBuffer, GBuffer> map;
  map.Insert(GBuffer("key"), GBuffer("one"));
  map.Insert(GBuffer("key"), GBuffer("two"));
  EXPECT_EQ(map.mCount, 1);
  EXPECT_EQ(map.Get(GBuffer("key")), GBuffer("two"));
  EXPECT_EQ(map.Get(GBuffer("other")), GBuffer::kEmpty);
}

// Get of an absent key gives the value type's zero: false for bool, nullptr for a pointer.
TEST(GHashMap, GetOfAnAbsentKeyIsFalseOrNull) {
  GHashMap<i32, bool> features;
  features.Insert(3, true);
  EXPECT_TRUE(features.Get(3));
  EXPECT_FALSE(features.Get(4));
  GHashMap<u32, const char*> names;
  EXPECT_EQ(names.Get(1), nullptr);
}

// Integers hash to their 32 bits and a pointer to its low 32 bits. A GBuffer hashes by its Hash,
// the same 0xE56129CB that GBufferTest's hash rows expect for "hello".
TEST(GHashMap, KeyHashes) {
  EXPECT_EQ(GHashOfKey(static_cast<i32>(-1)), 0xFFFFFFFFu);
  EXPECT_EQ(GHashOfKey(static_cast<u32>(42)), 42u);
  EXPECT_EQ(GHashOfKey(reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456789))), 0x23456789u);
  EXPECT_EQ(GHashOfKey(GBuffer("hello")), 0xE56129CBu);
}

// Copying a map, here into another map's value, keeps its capacity and each key in the same slot.
// Assigning over a map drops its old entries, so "x" is gone.
TEST(GHashMap, CopiesKeepTheSlots) {
  GHashMap<GBuffer, GHashMap<GBuffer, GBuffer>> sections;
  GHashMap<GBuffer, GBuffer> values;
  for (const char* key : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"})
    values.Insert(GBuffer(key), GBuffer(key) + GBuffer("!"));
  sections.Insert(GBuffer("General"), values);
  i32 slot = -1;
  ASSERT_GE(sections.Find(GBuffer("General"), slot), 0);
  const GHashMap<GBuffer, GBuffer>& stored = sections.ValueAt(slot);
  ASSERT_EQ(stored.mCapacity, values.mCapacity);
  for (i32 s = 0; s < values.mCapacity; ++s) {
    ASSERT_EQ(stored.IsUsed(s), values.IsUsed(s));
    if (values.IsUsed(s)) {
      EXPECT_EQ(stored.KeyAt(s), values.KeyAt(s));
    }
  }
  EXPECT_EQ(stored.Get(GBuffer("zeta")), GBuffer("zeta!"));
  GHashMap<GBuffer, GBuffer> assigned;
  assigned.Insert(GBuffer("x"), GBuffer("y"));
  assigned = stored;
  EXPECT_EQ(assigned.mCount, 6);
  EXPECT_EQ(assigned.Get(GBuffer("x")), GBuffer::kEmpty);
  EXPECT_EQ(assigned.Get(GBuffer("alpha")), GBuffer("alpha!"));
}

// With the third argument true, the map deletes a value it drops: on Remove, when Insert replaces
// it with another pointer, on RemoveAll and at destruction. Inserting the pointer already stored
// deletes nothing, so the object stays readable.
TEST(GHashMap, OwningMapDeletesItsValues) {
  const i64 liveBefore = CountedValue::sLive;
  {
    GHashMap<i32, CountedValue*, true> map;
    for (i32 key = 0; key < 10; ++key)
      map.Insert(key, new CountedValue(key));
    EXPECT_EQ(CountedValue::sLive - liveBefore, 10);
    map.Remove(3);
    EXPECT_EQ(CountedValue::sLive - liveBefore, 9);
    map.Insert(4, new CountedValue(40));  // replaces and deletes the old value
    EXPECT_EQ(CountedValue::sLive - liveBefore, 9);
    map.Insert(4, map.Get(4));  // the same object again: kept
    EXPECT_EQ(map.Get(4)->mValue, 40);
    map.RemoveAll();
    EXPECT_EQ(CountedValue::sLive, liveBefore);
    // This value is left to the destructor; the check after the block expects it to be gone.
    map.Insert(1, new CountedValue(1));
  }
  EXPECT_EQ(CountedValue::sLive, liveBefore);
}

// Without the flag, Remove, a later Insert and destruction leave the pointed object alone, which
// matters here because value lives on the stack.
TEST(GHashMap, PlainMapLeavesPointerValuesAlone) {
  CountedValue value(5);
  const i64 live = CountedValue::sLive;
  {
    GHashMap<i32, CountedValue*> map;
    map.Insert(1, &value);
    map.Remove(1);
    map.Insert(2, &value);
  }
  EXPECT_EQ(CountedValue::sLive, live);
  EXPECT_EQ(value.mValue, 5);
}

// ---- Seeded random operations against std::unordered_map.

TEST(GHashMap, RandomOperationsWithCollidingKeysMatchUnorderedMap) {
  // For each seed, half the steps insert and four in ten remove; the rest clear the map one time
  // in twenty. After each step the count must match the model, and so must the live CountedValue
  // objects, two per entry: key and value.
  for (u32 seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    const i64 liveBefore = CountedValue::sLive;
    {
      GHashMap<CountedValue, CountedValue> map;
      std::unordered_map<i32, i32> model;
      for (i32 step = 0; step < 1500; ++step) {
        const i32 key = static_cast<i32>(random() % 120);
        const u32 op = random() % 10;
        if (op < 5) {
          map.Insert(CountedValue(key), CountedValue(step));
          model[key] = step;
        } else if (op < 9) {
          map.Remove(CountedValue(key));
          model.erase(key);
        } else if (random() % 20 == 0) {
          map.RemoveAll();
          model.clear();
        }
        ASSERT_EQ(map.mCount, static_cast<i32>(model.size())) << "seed " << seed << " step " << step;
        ASSERT_EQ(CountedValue::sLive - liveBefore, 2 * static_cast<i64>(model.size()))
            << "seed " << seed << " step " << step;
      }
      // The home counts and a lookup of each of the 120 keys are checked once, at the end of each
      // seed.
      ExpectHomeCountsMatch(map, "seed " + std::to_string(seed));
      for (i32 key = 0; key < 120; ++key) {
        i32 slot = -1;
        const auto found = model.find(key);
        if (found == model.end()) {
          EXPECT_EQ(map.Find(CountedValue(key), slot), -1) << "seed " << seed << " key " << key;
          continue;
        }
        ASSERT_GE(map.Find(CountedValue(key), slot), 0) << "seed " << seed << " key " << key;
        EXPECT_EQ(map.ValueAt(slot).mValue, found->second) << "seed " << seed << " key " << key;
      }
    }
    EXPECT_EQ(CountedValue::sLive, liveBefore) << "seed " << seed;
  }
}

// 900 possible text keys, with two thirds of the steps inserting. Each step checks that the key
// just touched is found exactly when the model holds it.
TEST(GHashMap, RandomOperationsWithTextKeysMatchUnorderedMap) {
  for (u32 seed = 1; seed <= 6; ++seed) {
    std::mt19937 random(seed);
    GHashMap<GBuffer, i32> map;
    std::unordered_map<std::string, i32> model;
    for (i32 step = 0; step < 4000; ++step) {
      const std::string key = "key" + std::to_string(random() % 900);
      const GBuffer keyBuffer(key.c_str());
      if (random() % 3 != 0) {
        map.Insert(keyBuffer, step);
        model[key] = step;
      } else {
        map.Remove(keyBuffer);
        model.erase(key);
      }
      i32 slot = -1;
      const bool present = model.count(key) != 0;
      ASSERT_EQ(map.Find(keyBuffer, slot) >= 0, present) << "seed " << seed << " step " << step;
    }
    ASSERT_EQ(map.mCount, static_cast<i32>(model.size())) << "seed " << seed;
    ExpectHomeCountsMatch(map, "seed " + std::to_string(seed));
    for (const auto& entry : model)
      ASSERT_EQ(map.Get(GBuffer(entry.first.c_str())), entry.second) << "seed " << seed << " " << entry.first;
  }
}
