// Tests of the per-thread table: one object per thread, spares taken over, and deletion.
#include "core/GThreadTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CountedValue.h"
#include "core/GThread.h"

namespace {

using Table = GThreadTable<CountedValue>;

// Runs inBody on a new thread and waits for it.
template <class Body>
void OnOtherThread(Body inBody) {
  // The join happens before OnOtherThread returns, so a body that captures locals by reference
  // never outlives them.
  std::thread thread(inBody);
  thread.join();
}

}  // namespace

// Get makes the calling thread's object on its first call and returns the same one after that,
// while Find returns it without making one.
TEST(GThreadTable, GivesEachThreadItsOwnObject) {
  Table table;
  CountedValue* mine = table.Get();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(table.Get(), mine);
  EXPECT_EQ(table.Find(), mine);
  mine->mValue = 1;

  constexpr int kThreads = 8;
  std::vector<CountedValue*> theirs(kThreads, nullptr);
  // The entries start as the main thread's object rather than null, so a thread that never writes
  // its entry fails the null check below.
  std::vector<CountedValue*> foundBefore(kThreads, mine);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&table, &theirs, &foundBefore, i] {
      // A new thread's Find must return null even though the main thread already has an object,
      // because each entry belongs to one thread.
      foundBefore[i] = table.Find();
      theirs[i] = table.Get();
      theirs[i]->mValue = 100 + i;
      // If a second Get on the same thread returns a different object, the entry is set to null,
      // and the ASSERT_NE below then fails.
      if (table.Get() != theirs[i])
        theirs[i] = nullptr;
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(foundBefore[i], nullptr) << i;
    ASSERT_NE(theirs[i], nullptr) << i;
    EXPECT_NE(theirs[i], mine) << i;
    EXPECT_EQ(theirs[i]->mValue, 100 + i) << i;
    for (int j = 0; j < i; ++j)
      EXPECT_NE(theirs[i], theirs[j]);
  }
  // There is one entry per thread that called Get: 8 workers plus the main thread gives 9, and the
  // entries remain after the worker threads end.
  EXPECT_EQ(table.mObjects.mCount, kThreads + 1);
  EXPECT_EQ(mine->mValue, 1);
}

// Spares are taken from the end: the first new thread gets last, leaving one spare, and the main
// thread then gets first; once no spares are left, Get makes a new object.
TEST(GThreadTable, TakesTheLastSpareBeforeMakingOne) {
  Table table;
  auto* first = new CountedValue(1);
  auto* last = new CountedValue(2);
  table.mSpares.Append(first);
  table.mSpares.Append(last);
  CountedValue* taken = nullptr;
  OnOtherThread([&] { taken = table.Get(); });
  EXPECT_EQ(taken, last);
  EXPECT_EQ(table.mSpares.mCount, 1);
  EXPECT_EQ(table.Get(), first);
  EXPECT_EQ(table.mSpares.mCount, 0);
  CountedValue* made = nullptr;
  OnOtherThread([&] { made = table.Get(); });
  EXPECT_NE(made, first);
  EXPECT_NE(made, last);
}

// sLive counts the CountedValue objects that are alive, so each difference from liveBefore is the
// number of objects the table owns.
TEST(GThreadTable, RemoveAndDeleteDeletesTheThreadsObject) {
  const i64 liveBefore = CountedValue::sLive;
  Table table;
  u32 otherID = 0;
  OnOtherThread([&] {
    otherID = GThread::GetCurrentThreadID();
    table.Get();
  });
  table.Get();
  EXPECT_EQ(CountedValue::sLive - liveBefore, 2);
  table.RemoveAndDelete(otherID);
  EXPECT_EQ(CountedValue::sLive - liveBefore, 1);
  EXPECT_EQ(table.mObjects.mCount, 1);
  // Removing an ID that is no longer present has no effect, and removing a null entry takes it out
  // without deleting anything, so the count is back to 1.
  table.RemoveAndDelete(otherID);
  table.mObjects.Insert(otherID, nullptr);
  table.RemoveAndDelete(otherID);
  EXPECT_EQ(table.mObjects.mCount, 1);
  table.RemoveAndDelete(GThread::GetCurrentThreadID());
  EXPECT_EQ(table.Find(), nullptr);
  EXPECT_EQ(CountedValue::sLive, liveBefore);
}

// The table owns both threads' objects and the spare it was given, so its destructor takes all 3
// and sLive returns to where it started.
TEST(GThreadTable, DestructorDeletesObjectsAndSpares) {
  const i64 liveBefore = CountedValue::sLive;
  {
    Table table;
    table.Get();
    OnOtherThread([&] { table.Get(); });
    table.mSpares.Append(new CountedValue(7));
    EXPECT_EQ(CountedValue::sLive - liveBefore, 3);
  }
  EXPECT_EQ(CountedValue::sLive, liveBefore);
}
