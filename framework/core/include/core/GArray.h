// The framework's growable array, whose iterations survive insertions and removals made while they run.
#pragma once

#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

#include "core/GAllocator.h"
#include "core/GOutOfMemory.h"
#include "core/GTypes.h"

template <class T>
class GArray;

// An iteration record attached to a GArray for the length of a loop, as a rule a local of that loop:
//
//   for (GArrayIterator<T> it(array); it.Next();)
//     Visit(it.Get());
//
// The array adjusts every attached record when elements are inserted or removed, so that the loop visits
// each element once even when the visit removes itself, removes others or inserts elements: an element
// inserted behind the current one is visited, one inserted before it or in place of a removed current element
// is not. When the array is destroyed during a visit, the record is detached (state 1) and the loop ends
// without touching the array again. Not copyable; used by one thread, like its array.
template <class T>
class GArrayIterator {
public:
  static constexpr u32 kValid = 0;
  static constexpr u32 kArrayDestroyed = 1;
  static constexpr u32 kCurrentRemoved = 2;

  // Attaches a record before the first element (or, for a reverse walk, after the last).
  explicit GArrayIterator(GArray<T>& inArray, bool inReverse = false)
      : mArray(&inArray),
        mReverse(inReverse),
        mIndex(inReverse ? inArray.mCount : -1),
        mState(kValid),
        mNext(inArray.mIterators) {
    inArray.mIterators = this;
  }
  // Detaches the record unless its array was destroyed.
  ~GArrayIterator() {
    if (mState != kArrayDestroyed)
      mArray->Detach(this);
  }
  GArrayIterator(const GArrayIterator&) = delete;
  GArrayIterator& operator=(const GArrayIterator&) = delete;

  // Steps to the next element; false when the walk is over or the array was destroyed.
  bool Next() {
    if (mState == kArrayDestroyed)
      return false;
    i32 index = mReverse ? mIndex - 1 : mIndex + 1;
    if (index < -1)
      index = -1;
    if (index > mArray->mCount)
      index = mArray->mCount;
    mIndex = index;
    mState = kValid;
    return index >= 0 && index < mArray->mCount;
  }
  // The element being visited (valid while the state is kValid).
  T& Get() const { return mArray->mData[mIndex]; }

  GArray<T>* mArray;
  bool mReverse;
  i32 mIndex;
  u32 mState;
  GArrayIterator* mNext;
};

// A growable array of T in a block of the pooled allocator, returned with its exact size. Elements are
// relocated bitwise (plain memory copies) when the block grows and when elements move up or down, so T must
// tolerate being moved that way. The capacity grows from 2 by doubling and never shrinks. Indexes given to
// the operations are trusted (0 <= index <= mCount). Fields are read directly: mData[0 .. mCount - 1] are the
// elements. No lock: one thread at a time, or the user's lock.
template <class T>
class GArray {
public:
  static_assert(alignof(T) <= 8, "pooled blocks are 8-byte aligned");

  GArray() : mData(nullptr), mCapacity(0), mCount(0), mIterators(nullptr) {}
  GArray(const GArray& inOther) : GArray() { Append(inOther); }
  GArray& operator=(const GArray& inOther) {
    if (this != &inOther) {
      RemoveAll();
      Append(inOther);
    }
    return *this;
  }
  // Destroys the elements, last first, frees the block and ends every loop still attached.
  ~GArray() {
    if (mCapacity != 0) {
      DestroyAll();
      GAllocator::GetInstance()->Free(mData, BlockSize(mCapacity));
    }
    for (GArrayIterator<T>* it = mIterators; it != nullptr;) {
      GArrayIterator<T>* next = it->mNext;
      it->mIndex = -1;
      it->mState = GArrayIterator<T>::kArrayDestroyed;
      it = next;
    }
  }

  T& operator[](i32 inIndex) { return mData[inIndex]; }
  const T& operator[](i32 inIndex) const { return mData[inIndex]; }

  // Grows the block to exactly inCapacity elements when that is more than the capacity; never shrinks.
  void Reserve(i32 inCapacity) {
    if (inCapacity <= mCapacity)
      return;
    T* block = static_cast<T*>(GAllocator::GetInstance()->Allocate(BlockSize(inCapacity)));
    if (mCount > 0)
      std::memcpy(static_cast<void*>(block), static_cast<const void*>(mData), BlockSize(mCount));
    if (mCapacity != 0)
      GAllocator::GetInstance()->Free(mData, BlockSize(mCapacity));
    mData = block;
    mCapacity = inCapacity;
  }

  // Copies inElement to inIndex, moving the later elements up; returns the stored element. A full array
  // doubles its capacity (2 when empty). inElement may be an element of this array.
  T& Insert(i32 inIndex, const T& inElement) {
    if (Contains(&inElement)) {
      const T copy(inElement);
      return InsertCopy(inIndex, copy);
    }
    return InsertCopy(inIndex, inElement);
  }
  // Insert at the end.
  T& Append(const T& inElement) {
    // The count is read once and written after the element: for elements of the count's own type the
    // compiler cannot tell the element's store from a change of the count.
    const i32 count = mCount;
    if (count == mCapacity || mIterators != nullptr)
      return Insert(count, inElement);
    // Room at the end and no loop to adjust: inElement stays where it is, even when it is an element.
    T* const slot = new (mData + count) T(inElement);
    mCount = count + 1;
    return *slot;
  }
  // Appends copies of the elements of inOther in order (one by one while a loop is attached, so that the
  // loop sees them).
  GArray& Append(const GArray& inOther) {
    const i32 n = inOther.mCount;
    if (mIterators != nullptr) {
      for (i32 i = 0; i < n; ++i)
        Insert(mCount, inOther.mData[i]);
      return *this;
    }
    if (n > kMaxCount - mCount)
      GThrowMemoryException();
    if (mCount + n > mCapacity) {
      const i64 doubled = 2 * static_cast<i64>(mCapacity);
      Reserve(static_cast<i32>(doubled > mCount + n ? (doubled > kMaxCount ? kMaxCount : doubled) : mCount + n));
    }
    for (i32 i = 0; i < n; ++i) {
      new (mData + mCount) T(inOther.mData[i]);
      ++mCount;
    }
    return *this;
  }
  // Appends inElement unless an equal element is present.
  GArray& AddUnique(const T& inElement) {
    if (IndexForSearch(inElement) < 0)
      Insert(mCount, inElement);
    return *this;
  }
  // Removes one element equal to inElement, preferring the ones attached loops are visiting; nothing when
  // there is none.
  void Remove(const T& inElement) {
    const i32 index = IndexForSearch(inElement);
    if (index >= 0)
      RemoveAt(index);
  }
  // Destroys the element at inIndex and moves the later elements down.
  void RemoveAt(i32 inIndex) {
    mData[inIndex].~T();
    const i32 after = mCount - inIndex - 1;
    if (after > 0)
      std::memmove(static_cast<void*>(mData + inIndex), static_cast<const void*>(mData + inIndex + 1),
                   BlockSize(after));
    --mCount;
    for (GArrayIterator<T>* it = mIterators; it != nullptr; it = it->mNext) {
      if (it->mState == GArrayIterator<T>::kArrayDestroyed)
        continue;
      if (it->mIndex > inIndex) {
        --it->mIndex;
      } else if (it->mIndex == inIndex) {
        it->mState = GArrayIterator<T>::kCurrentRemoved;
        if (!it->mReverse)
          it->mIndex = inIndex - 1;
      }
    }
  }
  // Destroys every element, last first; the block stays. Attached loops end at their next step.
  void RemoveAll() {
    DestroyAll();
    mCount = 0;
  }

  T* mData;
  i32 mCapacity;
  i32 mCount;
  GArrayIterator<T>* mIterators;

private:
  friend class GArrayIterator<T>;
  static constexpr i32 kMaxCount = 0x7FFFFFFF;

  static size_t BlockSize(i32 inCount) { return static_cast<size_t>(inCount) * sizeof(T); }
  bool Contains(const T* inElement) const {
    return mCount > 0 && std::less_equal<const T*>()(mData, inElement) &&
           std::less<const T*>()(inElement, mData + mCount);
  }

  T& InsertCopy(i32 inIndex, const T& inElement) {
    if (mCount == mCapacity) {
      if (mCount == kMaxCount)
        GThrowMemoryException();
      Reserve(mCount < 1 ? 2 : (mCount > kMaxCount / 2 ? kMaxCount : 2 * mCount));
    }
    const i32 after = mCount - inIndex;
    T* slot = mData + inIndex;
    if (after > 0)
      std::memmove(static_cast<void*>(slot + 1), static_cast<const void*>(slot), BlockSize(after));
    try {
      new (slot) T(inElement);
    } catch (...) {
      if (after > 0)
        std::memmove(static_cast<void*>(slot), static_cast<const void*>(slot + 1), BlockSize(after));
      throw;
    }
    ++mCount;
    for (GArrayIterator<T>* it = mIterators; it != nullptr; it = it->mNext) {
      if (it->mState == GArrayIterator<T>::kArrayDestroyed)
        continue;
      if (it->mState == GArrayIterator<T>::kCurrentRemoved) {
        if (!it->mReverse && it->mIndex + 1 == inIndex) {
          ++it->mIndex;
          continue;
        }
        if (it->mReverse && it->mIndex == inIndex)
          continue;
      }
      if (it->mIndex >= inIndex)
        ++it->mIndex;
    }
    return *slot;
  }

  // The index of an element equal to inElement: first those that valid attached loops are visiting, in the
  // order of the loop list, then a search from the start; -1 when there is none.
  i32 IndexForSearch(const T& inElement) const {
    for (const GArrayIterator<T>* it = mIterators; it != nullptr; it = it->mNext) {
      if (it->mState == GArrayIterator<T>::kValid && it->mIndex >= 0 && it->mIndex < mCount &&
          mData[it->mIndex] == inElement)
        return it->mIndex;
    }
    for (i32 i = 0; i < mCount; ++i) {
      if (mData[i] == inElement)
        return i;
    }
    return -1;
  }

  void DestroyAll() {
    for (i32 i = mCount - 1; i >= 0; --i)
      mData[i].~T();
  }

  void Detach(GArrayIterator<T>* inIterator) {
    for (GArrayIterator<T>** link = &mIterators; *link != nullptr; link = &(*link)->mNext) {
      if (*link == inIterator) {
        *link = inIterator->mNext;
        return;
      }
    }
  }
};
