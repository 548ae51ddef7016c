// A table of the objects of one kind that the host hands out behind opaque references.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

namespace aihost {

// Owns objects of type T and hands each out as an opaque reference of type Ref (a pointer to an incomplete type).
// A reference that comes back is looked up before it is used, so an unknown, forged or already removed reference
// is found out instead of being followed. Counts what it made so that leaks show. Main thread only.
template <class T, class Ref>
class HandleTable {
public:
  Ref Add(std::unique_ptr<T> inObject) {
    T* object = inObject.get();
    mObjects.emplace(object, std::move(inObject));
    ++mMade;
    return reinterpret_cast<Ref>(object);
  }

  // The object of a reference, or null when the table does not hold it.
  T* Find(Ref inRef) const {
    const auto found = mObjects.find(reinterpret_cast<const void*>(inRef));
    return found == mObjects.end() ? nullptr : found->second.get();
  }

  // Deletes the object; false when the table does not hold it.
  bool Remove(Ref inRef) {
    if (mObjects.erase(reinterpret_cast<const void*>(inRef)) == 0)
      return false;
    ++mRemoved;
    return true;
  }

  std::size_t Live() const { return mObjects.size(); }
  std::size_t Made() const { return mMade; }
  std::size_t Removed() const { return mRemoved; }

  template <class Visit>
  void ForEach(Visit inVisit) const {
    for (const auto& [key, object] : mObjects)
      inVisit(*object);
  }

private:
  std::unordered_map<const void*, std::unique_ptr<T>> mObjects;
  std::size_t mMade = 0;
  std::size_t mRemoved = 0;
};

}  // namespace aihost
