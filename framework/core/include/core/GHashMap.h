// The framework's open-addressing hash map with linear probing and no deletion markers.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/GAllocator.h"
#include "core/GOutOfMemory.h"
#include "core/GTypes.h"

// The number of slots for a table meant to hold inCount keys: 7 below 6 keys, else the first of the
// framework's 40 primes (7 .. 5613217) above (4 * inCount) / 3, beyond them the last prime doubled as often as
// needed. Throws GMemoryException when that does not fit an i32.
i32 GetHashTableSize(i32 inCount);

// The hash of a key: integers (and enumerations) are their own hash, pointers their low 32 bits, every other
// key type its Hash() member (GBuffer, GString, ...).
template <class K>
inline u32 GHashOfKey(const K& inKey) {
  if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
    return static_cast<u32>(inKey);
  else if constexpr (std::is_pointer_v<K>)
    return static_cast<u32>(reinterpret_cast<std::uintptr_t>(inKey));
  else
    return inKey.Hash();
}

// The hash of a stored key as its slot keeps it: keys of class types (texts) keep the hash they were stored
// with, so that probing and growth do not hash them again; integers and pointers are their own hash.
template <class K, bool kKeep = std::is_class_v<K>>
struct GHashMapKeptHash {
  u32 mHash;
  void Keep(u32 inHash) { mHash = inHash; }
  u32 HashOf(const K&) const { return mHash; }
};

template <class K>
struct GHashMapKeptHash<K, false> {
  void Keep(u32) {}
  u32 HashOf(const K& inKey) const { return GHashOfKey(inKey); }
};

// A map from K to V in one block of slots from the pooled allocator. Each slot holds a key, a value and a
// state word (and, for keys of class types, the hash the key was stored with). In the state word bit 31 is
// set when the slot holds a key, and the low 31 bits count the stored keys whose home slot (hash modulo
// capacity) this is, wherever they are stored. Lookups probe linearly from the home slot until all of its
// keys were seen, so removal needs no deletion marker. A new map has 7 slots; when the count reaches three
// quarters of the capacity the map grows to GetHashTableSize(2 * capacity) slots, placing the keys again
// in slot order and moving them bitwise (K and V must tolerate that). Enumeration walks the slots in order:
//
//   for (i32 slot = 0; slot < map.mCapacity; ++slot)
//     if (map.IsUsed(slot)) Visit(map.KeyAt(slot), map.ValueAt(slot));
//
// kOwnsValues: V is a pointer that the map owns; it deletes the value when the key is removed, when the
// value is replaced by another one and when the map is destroyed. Such a map cannot be copied.
// No lock: one thread at a time, or the user's lock.
template <class K, class V, bool kOwnsValues = false>
class GHashMap {
public:
  static_assert(!kOwnsValues || std::is_pointer_v<V>, "an owning map holds pointer values");
  static_assert(alignof(K) <= 8 && alignof(V) <= 8, "pooled blocks are 8-byte aligned");

  static constexpr u32 kUsedBit = 0x80000000u;
  static constexpr u32 kHomeCountMask = 0x7FFFFFFFu;

  // One slot: the key and value exist only while bit 31 of mState is set.
  struct Entry : GHashMapKeptHash<K> {
    union {
      K mKey;
    };
    union {
      V mValue;
    };
    u32 mState;
    Entry() : mState(0) {}
    ~Entry() {}
  };

  // The capacity of a new map, GetHashTableSize(5).
  static constexpr i32 kInitialCapacity = 7;

  GHashMap()
      : mEntries(NewBlock(kInitialCapacity)),
        mCapacity(kInitialCapacity),
        mCount(0),
        mModulus(ModulusOf(kInitialCapacity)) {}
  // A copy with the same capacity and the same slots.
  GHashMap(const GHashMap& inOther)
      : mEntries(NewBlock(inOther.mCapacity)), mCapacity(inOther.mCapacity), mCount(0), mModulus(inOther.mModulus) {
    static_assert(!kOwnsValues, "a map that owns its values cannot be copied");
    try {
      for (i32 slot = 0; slot < mCapacity; ++slot) {
        const Entry& source = inOther.mEntries[slot];
        Entry& target = mEntries[slot];
        target.mState = source.mState & kHomeCountMask;
        if (source.mState & kUsedBit) {
          new (&target.mKey) K(source.mKey);
          try {
            new (&target.mValue) V(source.mValue);
          } catch (...) {
            target.mKey.~K();
            throw;
          }
          target.Keep(source.HashOf(source.mKey));
          target.mState |= kUsedBit;
          ++mCount;
        }
      }
    } catch (...) {
      DestroyEntries();
      FreeBlock(mEntries, mCapacity);
      throw;
    }
  }
  GHashMap& operator=(const GHashMap& inOther) {
    if (this != &inOther) {
      GHashMap copy(inOther);
      Swap(copy);
    }
    return *this;
  }
  ~GHashMap() {
    DestroyEntries();
    FreeBlock(mEntries, mCapacity);
  }

  // When inKey is stored: its home slot (0 or more), with outSlot the slot that holds it. Otherwise the
  // bitwise complement of its home slot (negative), with outSlot the free slot where it is to go.
  i32 FindSlot(const K& inKey, i32& outSlot) const { return Probe(inKey, GHashOfKey(inKey), outSlot, true); }
  // As FindSlot for a stored key; -1 when inKey is absent (outSlot then means nothing).
  i32 Find(const K& inKey, i32& outSlot) const {
    const i32 home = Probe(inKey, GHashOfKey(inKey), outSlot, false);
    return home < 0 ? -1 : home;
  }
  // Assigns inValue to a stored key, else stores a copy of both; may grow the map.
  void Insert(const K& inKey, const V& inValue) {
    i32 slot;
    const u32 hash = GHashOfKey(inKey);
    const i32 home = Probe(inKey, hash, slot, true);
    if (home >= 0) {
      V& stored = mEntries[slot].mValue;
      if constexpr (kOwnsValues) {
        if (stored != inValue)
          delete stored;
      }
      stored = inValue;
      return;
    }
    Entry& target = mEntries[slot];
    new (&target.mKey) K(inKey);
    try {
      new (&target.mValue) V(inValue);
    } catch (...) {
      target.mKey.~K();
      throw;
    }
    target.Keep(hash);
    target.mState |= kUsedBit;
    mEntries[~home].mState += 1;
    ++mCount;
    if (mCount >= (3 * static_cast<i64>(mCapacity)) / 4)
      Grow();
  }
  // The value stored for inKey; V() (false, 0, null) when it is absent.
  V Get(const K& inKey) const {
    i32 slot;
    return Find(inKey, slot) < 0 ? V() : mEntries[slot].mValue;
  }
  // Removes inKey and its value when present (an owned value is deleted).
  void Remove(const K& inKey) {
    i32 slot;
    const i32 home = Find(inKey, slot);
    if (home < 0)
      return;
    Entry& entry = mEntries[slot];
    entry.mState &= ~kUsedBit;
    mEntries[home].mState -= 1;
    --mCount;
    DestroyEntry(entry);
  }
  // Removes every key and value; the capacity stays.
  void RemoveAll() {
    DestroyEntries();
    for (i32 slot = 0; slot < mCapacity; ++slot)
      mEntries[slot].mState = 0;
    mCount = 0;
  }

  bool IsUsed(i32 inSlot) const { return (mEntries[inSlot].mState & kUsedBit) != 0; }
  const K& KeyAt(i32 inSlot) const { return mEntries[inSlot].mKey; }
  V& ValueAt(i32 inSlot) { return mEntries[inSlot].mValue; }
  const V& ValueAt(i32 inSlot) const { return mEntries[inSlot].mValue; }

  Entry* mEntries;
  i32 mCapacity;
  i32 mCount;

private:
  u64 mModulus;

  static Entry* NewBlock(i32 inCapacity) {
    Entry* block = static_cast<Entry*>(GAllocator::GetInstance()->Allocate(BlockSize(inCapacity)));
    for (i32 slot = 0; slot < inCapacity; ++slot)
      new (block + slot) Entry();
    return block;
  }
  static void FreeBlock(Entry* inBlock, i32 inCapacity) {
    GAllocator::GetInstance()->Free(inBlock, BlockSize(inCapacity));
  }
  static size_t BlockSize(i32 inCapacity) { return static_cast<size_t>(inCapacity) * sizeof(Entry); }

  // Remainders by the capacity through one multiplication by the 64-bit inverse, exact for 32-bit values.
  static u64 ModulusOf(i32 inCapacity) { return ~static_cast<u64>(0) / static_cast<u32>(inCapacity) + 1; }
  i32 HomeOf(u32 inHash) const {
    const u64 lowBits = mModulus * inHash;
    return static_cast<i32>((static_cast<unsigned __int128>(lowBits) * static_cast<u32>(mCapacity)) >> 64);
  }
  i32 HomeOf(const Entry& inEntry) const { return HomeOf(inEntry.HashOf(inEntry.mKey)); }
  static bool Holds(const Entry& inEntry, const K& inKey, u32 inHash) {
    return inEntry.HashOf(inEntry.mKey) == inHash && inEntry.mKey == inKey;
  }

  void Swap(GHashMap& ioOther) {
    Entry* entries = mEntries;
    mEntries = ioOther.mEntries;
    ioOther.mEntries = entries;
    const i32 capacity = mCapacity;
    mCapacity = ioOther.mCapacity;
    ioOther.mCapacity = capacity;
    const i32 count = mCount;
    mCount = ioOther.mCount;
    ioOther.mCount = count;
    const u64 modulus = mModulus;
    mModulus = ioOther.mModulus;
    ioOther.mModulus = modulus;
  }

  // The walk of FindSlot for inKey with hash inHash; inWantFree says whether a free slot is to be found for an
  // absent key.
  i32 Probe(const K& inKey, u32 inHash, i32& outSlot, bool inWantFree) const {
    const Entry* entries = mEntries;
    const i32 capacity = mCapacity;
    const i32 home = HomeOf(inHash);
    const u32 homeCount = entries[home].mState & kHomeCountMask;
    outSlot = home;
    i32 firstFree = -1;
    u32 seen = 0;
    bool walk = true;
    if (entries[home].mState & kUsedBit) {
      if (Holds(entries[home], inKey, inHash))
        return home;
      seen = HomeOf(entries[home]) == home ? 1 : 0;
      walk = seen < homeCount;
    } else {
      if (homeCount == 0)
        return ~home;
      firstFree = home;
    }
    if (walk) {
      i32 slot = home;
      for (i32 n = 0; n < capacity; ++n) {
        slot = slot + 1 == capacity ? 0 : slot + 1;
        outSlot = slot;
        const Entry& entry = entries[slot];
        if (entry.mState & kUsedBit) {
          if (Holds(entry, inKey, inHash))
            return home;
          if (HomeOf(entry) == home)
            ++seen;
        } else if (firstFree < 0) {
          firstFree = slot;
        }
        if (seen >= (entries[home].mState & kHomeCountMask))
          break;
      }
    }
    if (!inWantFree)
      return ~home;
    if (firstFree >= 0) {
      outSlot = firstFree;
      return ~home;
    }
    i32 slot = outSlot;
    do {
      slot = slot + 1 == capacity ? 0 : slot + 1;
    } while (entries[slot].mState & kUsedBit);
    outSlot = slot;
    return ~home;
  }

  void Grow() {
    const i32 oldCapacity = mCapacity;
    if (oldCapacity > 0x3FFFFFFF)
      GThrowMemoryException();
    const i32 newCapacity = GetHashTableSize(2 * oldCapacity);
    Entry* oldEntries = mEntries;
    mEntries = NewBlock(newCapacity);
    mCapacity = newCapacity;
    mModulus = ModulusOf(newCapacity);
    mCount = 0;
    for (i32 oldSlot = 0; oldSlot < oldCapacity; ++oldSlot) {
      Entry& source = oldEntries[oldSlot];
      if (!(source.mState & kUsedBit))
        continue;
      i32 slot;
      const u32 hash = source.HashOf(source.mKey);
      const i32 home = ~Probe(source.mKey, hash, slot, true);
      Entry& target = mEntries[slot];
      target.Keep(hash);
      std::memcpy(static_cast<void*>(&target.mKey), static_cast<const void*>(&source.mKey), sizeof(K));
      std::memcpy(static_cast<void*>(&target.mValue), static_cast<const void*>(&source.mValue), sizeof(V));
      target.mState |= kUsedBit;
      mEntries[home].mState += 1;
      ++mCount;
    }
    FreeBlock(oldEntries, oldCapacity);
  }

  void DestroyEntry(Entry& ioEntry) {
    if constexpr (kOwnsValues)
      delete ioEntry.mValue;
    ioEntry.mValue.~V();
    ioEntry.mKey.~K();
  }
  void DestroyEntries() {
    for (i32 slot = 0; slot < mCapacity; ++slot) {
      if (mEntries[slot].mState & kUsedBit)
        DestroyEntry(mEntries[slot]);
    }
  }
};
