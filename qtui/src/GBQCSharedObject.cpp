// The shared-object use count on a Qt object's dynamic property.
#include "qtui/GBQCSharedObject.h"

#include <QObject>
#include <QVariant>

bool GBQCSharedObject::IsShared(const QObject* inObject) { return GetRefCount(inObject) != 0; }

// A null object, or one whose count property is absent or not an integer, counts as 0, so it reads
// as not shared.
int GBQCSharedObject::GetRefCount(const QObject* inObject) {
  if (inObject == nullptr)
    return 0;
  bool isInteger = false;
  const int count = inObject->property(kRefCountProperty).toInt(&isInteger);
  return isInteger ? count : 0;
}

void GBQCSharedObject::AddRef(QObject* inObject, int inCount) {
  if (inObject == nullptr)
    return;
  inObject->setProperty(kRefCountProperty, GetRefCount(inObject) + inCount);
}

void GBQCSharedObject::Release(QObject* inObject, int inCount) {
  if (inObject == nullptr)
    return;
  const int count = GetRefCount(inObject);
  // A count at most inCount deletes the object instead of storing zero or less: a count of 1
  // released by 1 deletes it, and so does an object never shared (count 0).
  if (count <= inCount) {
    delete inObject;
    return;
  }
  inObject->setProperty(kRefCountProperty, count - inCount);
}
