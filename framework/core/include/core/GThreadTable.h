// A table of one object per thread, keyed by the thread id.
#pragma once

#include "core/GArray.h"
#include "core/GHashMap.h"
#include "core/GMutex.h"
#include "core/GThread.h"
#include "core/GTypes.h"

// Holds one T per thread, made with new on the thread's first Get and keyed by GThread::GetCurrentThreadID,
// and a list of spare T objects that a thread without an object takes over before a new one is made. The
// table owns every object in mObjects and mSpares and deletes them when it is destroyed. Get and Find hold the
// recursive mutex only while they look up or create the entry; the returned object is then used by its own
// thread alone. What happens to an object that became empty (it stays, moves to mSpares or is deleted) is the
// user's decision: a user that edits mObjects or mSpares itself holds mMutex while doing so.
template <class T>
class GThreadTable {
public:
  GThreadTable() = default;
  // Deletes every spare, last first, then every object in the map.
  ~GThreadTable() {
    for (i32 i = mSpares.mCount - 1; i >= 0; --i)
      delete mSpares.mData[i];
    for (i32 slot = 0; slot < mObjects.mCapacity; ++slot) {
      if (mObjects.IsUsed(slot))
        delete mObjects.ValueAt(slot);
    }
  }
  GThreadTable(const GThreadTable&) = delete;
  GThreadTable& operator=(const GThreadTable&) = delete;

  // The calling thread's object, taken from the spares (the last one) or made when the thread has none;
  // never null.
  T* Get() {
    GMutexLocker lock(mMutex);
    const u32 id = GThread::GetCurrentThreadID();
    i32 slot;
    if (mObjects.Find(id, slot) >= 0)
      return mObjects.ValueAt(slot);
    T* object;
    if (mSpares.mCount > 0) {
      object = mSpares.mData[mSpares.mCount - 1];
      mSpares.RemoveAt(mSpares.mCount - 1);
    } else {
      object = new T();
    }
    try {
      mObjects.Insert(id, object);
    } catch (...) {
      delete object;
      throw;
    }
    return object;
  }
  // The calling thread's object, or null when it has none.
  T* Find() {
    GMutexLocker lock(mMutex);
    return mObjects.Get(GThread::GetCurrentThreadID());
  }
  // Deletes the object stored for inThreadID and removes its entry; nothing when there is none.
  void RemoveAndDelete(u32 inThreadID) {
    GMutexLocker lock(mMutex);
    T* object = mObjects.Get(inThreadID);
    mObjects.Remove(inThreadID);
    delete object;
  }

  GMutex mMutex;
  GHashMap<u32, T*> mObjects;
  GArray<T*> mSpares;
};
