// GBQCSharedObject: the use count that plug-ins sharing one Qt object keep on the object itself.
#pragma once

class QObject;

// The count is the integer dynamic property "QOTN:Vorlund_GBQCSharedObject_RefCount" of the object; every plug-in
// built on this toolkit that uses the object adds its share, and the last one to leave deletes it. A missing
// property, or one that does not convert to an integer, counts 0; a null object counts 0 and is otherwise ignored.
// The count is not atomic: every user runs on the host's main thread.
class GBQCSharedObject {
public:
  // The property's name, shared with every other user of the object.
  static constexpr const char* kRefCountProperty = "QOTN:Vorlund_GBQCSharedObject_RefCount";

  GBQCSharedObject() = delete;

  // True when the object is not null and its count is not 0.
  static bool IsShared(const QObject* inObject);
  // The count.
  static int GetRefCount(const QObject* inObject);
  // The count becomes count + inCount.
  static void AddRef(QObject* inObject, int inCount);
  // When the count is at most inCount the object is deleted (its property left as it is); otherwise the count
  // becomes count - inCount.
  static void Release(QObject* inObject, int inCount);
};
