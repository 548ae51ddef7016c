// The default notification center: observers registered by name and sender, called when a notification is
// posted.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace cocoa {

struct Notification {
  std::string mName;
  const void* mObject = nullptr;  // the sender
};

// Observers are called in the order they were added, on the thread that posts, outside the center's lock, so
// that an observer may add or remove observers. Every registration that matches is called: an observer added
// twice hears a notification twice.
class NotificationCenter {
public:
  using Selector = std::function<void(const Notification&)>;

  static NotificationCenter& DefaultCenter();

  // addObserver:selector:name:object: inObserver hears notifications named inName from inObject (null: from any
  // sender).
  void AddObserver(const void* inObserver, Selector inSelector, const std::string& inName, const void* inObject);
  // removeObserver:name:object: removes inObserver's registrations for that name and sender.
  void RemoveObserver(const void* inObserver, const std::string& inName, const void* inObject);
  // removeObserver: removes every registration of inObserver.
  void RemoveObserver(const void* inObserver);
  // postNotification:
  void PostNotification(const Notification& inNotification);
  // How many registrations would hear a notification of that name from inObject; null counts the registrations
  // of that name for any sender.
  size_t CountObservers(const std::string& inName, const void* inObject) const;

private:
  struct Registration {
    const void* mObserver;
    Selector mSelector;
    std::string mName;
    const void* mObject;
    unsigned long mNumber;
  };

  mutable std::mutex mMutex;
  std::vector<Registration> mRegistrations;
  unsigned long mNextNumber = 0;
};

}  // namespace cocoa
