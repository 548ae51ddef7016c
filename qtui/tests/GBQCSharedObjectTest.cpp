// Tests of the share count kept on a Qt object's dynamic property.
#include "qtui/GBQCSharedObject.h"

#include <vector>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <gtest/gtest.h>

#include "testing/RowName.h"

namespace {

// A property value (invalid: none) against the count it gives.
struct CountRow {
  // Name shown for the row in the parameterised test's name.
  const char* name;
  QVariant mValue;
  int mCount;
};

// Text that reads as a number counts as that number, while text that is not a number and zero both
// count 0, so IsShared is false for them.
const std::vector<CountRow> kCountRows = {
    {"Missing", QVariant(), 0},
    {"NotANumber", QVariant(QStringLiteral("two")), 0},
    {"NumberText", QVariant(QStringLiteral("2")), 2},
    {"Integer", QVariant(2), 2},
    {"Zero", QVariant(0), 0},
};

class GBQCSharedObjectCount : public ::testing::TestWithParam<CountRow> {};

TEST_P(GBQCSharedObjectCount, ReadsTheProperty) {
  QObject object;
  // Only a valid value is set, so the Missing row reads an object that has no such property at
  // all.
  if (GetParam().mValue.isValid())
    object.setProperty("QOTN:Vorlund_GBQCSharedObject_RefCount", GetParam().mValue);
  EXPECT_EQ(GBQCSharedObject::GetRefCount(&object), GetParam().mCount);
  // IsShared must be exactly whether the count read is non-zero.
  EXPECT_EQ(GBQCSharedObject::IsShared(&object), GetParam().mCount != 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GBQCSharedObjectCount, ::testing::ValuesIn(kCountRows), testsupport::RowName());

TEST(GBQCSharedObject, AddRefAndReleaseChangeTheCountUntilTheLastShareDeletes) {
  QPointer<QObject> object = new QObject;
  // Junk text counts as 0, so the two AddRefs give 1 + 2 = 3.
  object->setProperty(GBQCSharedObject::kRefCountProperty, QStringLiteral("junk"));
  GBQCSharedObject::AddRef(object, 1);
  GBQCSharedObject::AddRef(object, 2);
  EXPECT_EQ(object->property(GBQCSharedObject::kRefCountProperty).toInt(), 3);
  GBQCSharedObject::Release(object, 1);
  ASSERT_FALSE(object.isNull());
  EXPECT_EQ(GBQCSharedObject::GetRefCount(object), 2);
  // Releasing 5 from a count of 2 deletes the object, and the QPointer turns null when it goes.
  GBQCSharedObject::Release(object, 5);
  EXPECT_TRUE(object.isNull()) << "a count at most the released one deletes";
}

TEST(GBQCSharedObject, NullIsIgnored) {
  // Each call on null must return without effect: the reads give false and 0.
  EXPECT_FALSE(GBQCSharedObject::IsShared(nullptr));
  EXPECT_EQ(GBQCSharedObject::GetRefCount(nullptr), 0);
  GBQCSharedObject::AddRef(nullptr, 1);
  GBQCSharedObject::Release(nullptr, 1);
}

}  // namespace
