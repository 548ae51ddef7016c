// The default notification center.
#include "cocoa/NotificationCenter.h"

#include <algorithm>

namespace cocoa {

NotificationCenter& NotificationCenter::DefaultCenter() {
  // The center is created once and never deleted, so it stays usable while statics are destroyed.
  static NotificationCenter* sCenter = new NotificationCenter;
  return *sCenter;
}

void NotificationCenter::AddObserver(const void* inObserver, Selector inSelector, const std::string& inName,
                                     const void* inObject) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Each registration gets a new number. Adding the same observer twice makes two entries, and
  // both are called.
  mRegistrations.push_back({inObserver, std::move(inSelector), inName, inObject, mNextNumber++});
}

void NotificationCenter::RemoveObserver(const void* inObserver, const std::string& inName, const void* inObject) {
  std::lock_guard<std::mutex> lock(mMutex);
  // Only an exact match of observer, name and object is removed; a null inObject removes only
  // registrations made with a null object.
  mRegistrations.erase(std::remove_if(mRegistrations.begin(), mRegistrations.end(),
                                      [&](const Registration& inRegistration) {
                                        return inRegistration.mObserver == inObserver &&
                                               inRegistration.mName == inName && inRegistration.mObject == inObject;
                                      }),
                       mRegistrations.end());
}

void NotificationCenter::RemoveObserver(const void* inObserver) {
  std::lock_guard<std::mutex> lock(mMutex);
  mRegistrations.erase(
      std::remove_if(mRegistrations.begin(), mRegistrations.end(),
                     [&](const Registration& inRegistration) { return inRegistration.mObserver == inObserver; }),
      mRegistrations.end());
}

void NotificationCenter::PostNotification(const Notification& inNotification) {
  std::vector<unsigned long> numbers;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // A registration with a null object receives that name from every object. Numbers are
    // collected under the lock, and selectors are called without it, so observers may add or
    // remove registrations.
    for (const Registration& registration : mRegistrations)
      if (registration.mName == inNotification.mName &&
          (registration.mObject == nullptr || registration.mObject == inNotification.mObject))
        numbers.push_back(registration.mNumber);
  }
  // Each registration is looked up again before it is called: one that an earlier observer removed is not
  // called any more.
  for (unsigned long number : numbers) {
    // The selector is copied, so the call runs even if its registration is removed meanwhile. A
    // registration added during this post is not called for it.
    Selector selector;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      const auto found =
          std::find_if(mRegistrations.begin(), mRegistrations.end(),
                       [&](const Registration& inRegistration) { return inRegistration.mNumber == number; });
      if (found == mRegistrations.end())
        continue;
      selector = found->mSelector;
    }
    selector(inNotification);
  }
}

size_t NotificationCenter::CountObservers(const std::string& inName, const void* inObject) const {
  std::lock_guard<std::mutex> lock(mMutex);
  return static_cast<size_t>(
      std::count_if(mRegistrations.begin(), mRegistrations.end(), [&](const Registration& inRegistration) {
        // A null inObject counts every registration of the name, and a registration with a null
        // object counts for any inObject.
        return inRegistration.mName == inName &&
               (inObject == nullptr || inRegistration.mObject == nullptr || inRegistration.mObject == inObject);
      }));
}

}  // namespace cocoa
