// Tests of the growable array: growth, searching, loops that survive changes, and random operations.
#include "core/GArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CountedValue.h"
#include "core/GBuffer.h"
#include "testing/RowName.h"

namespace {

// The helpers turn a string into a char array and back, so expectations can be written as
// literals.
GArray<char> Chars(const std::string& inText) {
  GArray<char> array;
  for (char c : inText)
    array.Append(c);
  return array;
}

// Exactly mCount chars are copied, so the array needs no terminator.
std::string Text(const GArray<char>& inArray) { return std::string(inArray.mData, inArray.mData + inArray.mCount); }

}  // namespace

TEST(GArray, GrowsFromTwoByDoubling) {
  GArray<i32> array;
  // An empty array holds no storage until the first append.
  EXPECT_EQ(array.mCapacity, 0);
  EXPECT_EQ(array.mData, nullptr);
  std::vector<i32> capacities;
  for (i32 i = 0; i < 9; ++i) {
    array.Append(i);
    capacities.push_back(array.mCapacity);
  }
  // The first append allocates 2, and the capacity then doubles whenever the array is full.
  EXPECT_EQ(capacities, (std::vector<i32>{2, 2, 4, 4, 8, 8, 8, 8, 16}));
  // A reserve below the capacity does not shrink it.
  array.Reserve(3);
  EXPECT_EQ(array.mCapacity, 16);
  array.RemoveAll();
  EXPECT_EQ(array.mCount, 0);
  // RemoveAll keeps the storage for reuse.
  EXPECT_EQ(array.mCapacity, 16);
}

TEST(GArray, AppendOfAnArrayReservesOnce) {
  GArray<i32> array;
  array.Append(1);
  GArray<i32> more;
  for (i32 i = 0; i < 5; ++i)
    more.Append(i);
  array.Append(more);
  EXPECT_EQ(array.mCount, 6);
  EXPECT_EQ(array.mCapacity, 6);  // max(1 + 5, 2 * 2)
  // Appending the array to itself must read the source before any reallocation moves it. Here 6 +
  // 6 = 12 equals 2 × 6, so one block of 12 suffices.
  array.Append(array);
  EXPECT_EQ(array.mCount, 12);
  EXPECT_EQ(array.mCapacity, 12);
  EXPECT_EQ(array[11], 4);
}

TEST(GArray, InsertKeepsOrderAndAcceptsItsOwnElement) {
  GArray<GBuffer> array;
  array.Append(GBuffer("b"));
  array.Append(GBuffer("d"));  // full: the next insertion moves the block
  // array[1] refers into the block that the insertion moves, yet a copy of "d" must still land at
  // 0. The steps give "dbd", then "dbcd", then "ddbcd".
  array.Insert(0, array[1]);
  array.Insert(2, GBuffer("c"));
  array.Insert(0, array[3]);
  std::string joined;
  for (i32 i = 0; i < array.mCount; ++i)
    joined += array[i].GetCString();
  EXPECT_EQ(joined, "ddbcd");
}

TEST(GArray, AddUniqueAndRemove) {
  GArray<char> array = Chars("abc");
  // AddUnique adds nothing when the value is already present.
  array.AddUnique('b');
  EXPECT_EQ(Text(array), "abc");
  array.AddUnique('d');
  EXPECT_EQ(Text(array), "abcd");
  // Removing an absent value leaves the array unchanged.
  array.Remove('x');
  EXPECT_EQ(Text(array), "abcd");
  array.Remove('b');
  EXPECT_EQ(Text(array), "acd");
}

TEST(GArray, CopiesAreIndependent) {
  GArray<GBuffer> array;
  array.Append(GBuffer("one"));
  GArray<GBuffer> copy(array);
  // Changing the copy's element must leave the original's buffer untouched, which shows the
  // elements are deep copies.
  copy[0].Append("!", 1);
  EXPECT_STREQ(array[0].GetCString(), "one");
  GArray<GBuffer> assigned;
  assigned.Append(GBuffer("old"));
  // Assignment replaces the old element rather than appending to it.
  assigned = copy;
  EXPECT_EQ(assigned.mCount, 1);
  EXPECT_STREQ(assigned[0].GetCString(), "one!");
}

// ---- Loops over [A, B, C] that change the array while B is visited.

struct LoopRow {
  const char* mName;
  // mOnB runs once, while B is the current element. mVisited is the expected visiting order and
  // mFinal the expected contents after the loop.
  std::function<void(GArray<char>&, GArrayIterator<char>&)> mOnB;
  const char* mVisited;
  const char* mFinal;
};

class GArrayLoop : public testing::TestWithParam<LoopRow> {};

// Each iterator registers with the array; mIterators being null at the end shows it unregistered
// when it was destroyed.
TEST_P(GArrayLoop, VisitsEachElementOnce) {
  GArray<char> array = Chars("ABC");
  std::string visited;
  for (GArrayIterator<char> it(array); it.Next();) {
    visited += it.Get();
    if (it.Get() == 'B')
      GetParam().mOnB(array, it);
  }
  EXPECT_EQ(visited, GetParam().mVisited);
  EXPECT_EQ(Text(array), GetParam().mFinal);
  EXPECT_EQ(array.mIterators, nullptr);
}

// Removing or inserting at or before the current element must not cause a skip or a second visit.
// Elements added after the current one are visited, and elements removed after it are not.
const LoopRow kLoopRows[] = {
    {"RemoveCurrent", [](GArray<char>& a, GArrayIterator<char>&) { a.Remove('B'); }, "ABC", "AC"},
    {"RemoveAtCurrent", [](GArray<char>& a, GArrayIterator<char>&) { a.RemoveAt(1); }, "ABC", "AC"},
    {"RemoveEarlier", [](GArray<char>& a, GArrayIterator<char>&) { a.Remove('A'); }, "ABC", "BC"},
    {"RemoveLater", [](GArray<char>& a, GArrayIterator<char>&) { a.Remove('C'); }, "AB", "AB"},
    {"RemoveCurrentAndEarlier",
     [](GArray<char>& a, GArrayIterator<char>&) {
       a.Remove('B');
       a.Remove('A');
     },
     "ABC", "C"},
    {"RemoveAll", [](GArray<char>& a, GArrayIterator<char>&) { a.RemoveAll(); }, "AB", ""},
    {"InsertAtEnd", [](GArray<char>& a, GArrayIterator<char>&) { a.Append('X'); }, "ABCX", "ABCX"},
    {"InsertRightAfter", [](GArray<char>& a, GArrayIterator<char>&) { a.Insert(2, 'X'); }, "ABXC", "ABXC"},
    {"InsertBefore", [](GArray<char>& a, GArrayIterator<char>&) { a.Insert(0, 'X'); }, "ABC", "XABC"},
    {"InsertAtCurrent", [](GArray<char>& a, GArrayIterator<char>&) { a.Insert(1, 'X'); }, "ABC", "AXBC"},
    {"RemoveCurrentInsertInItsPlace",
     [](GArray<char>& a, GArrayIterator<char>&) {
       // Y takes the removed B's place, which is already passed, so it is not visited.
       a.RemoveAt(1);
       a.Insert(1, 'Y');
     },
     "ABC", "AYC"},
    {"RemoveCurrentInsertBefore",
     [](GArray<char>& a, GArrayIterator<char>&) {
       a.RemoveAt(1);
       a.Insert(0, 'Y');
     },
     "ABC", "YAC"},
    {"RemoveCurrentInsertAfterNext",
     [](GArray<char>& a, GArrayIterator<char>&) {
       // After the removal the array is AC, so index 2 is after C and Y is still visited.
       a.RemoveAt(1);
       a.Insert(2, 'Y');
     },
     "ABCY", "ACY"},
    {"AppendAnArray", [](GArray<char>& a, GArrayIterator<char>&) { a.Append(Chars("XY")); }, "ABCXY", "ABCXY"},
    {"AddUniqueOfAPresentOne", [](GArray<char>& a, GArrayIterator<char>&) { a.AddUnique('A'); }, "ABC", "ABC"},
};

// The name generator gives each row's test its own name.
INSTANTIATE_TEST_SUITE_P(Rows, GArrayLoop, testing::ValuesIn(kLoopRows), testsupport::RowName());

TEST(GArrayLoop, RemoveTakesTheVisitedDuplicate) {
  GArray<char> array = Chars("xyx");
  for (GArrayIterator<char> it(array); it.Next();) {
    // Index 2 is the second x. Remove takes that one, the element being visited, rather than the
    // first x, and marks the iterator kCurrentRemoved.
    if (it.mIndex == 2) {
      array.Remove('x');
      EXPECT_EQ(it.mState, GArrayIterator<char>::kCurrentRemoved);
    }
  }
  EXPECT_EQ(Text(array), "xy");
}

// The inner loop removes the outer loop's current element. Both iterators must adjust: the inner
// one still reaches D, and the outer one continues with C.
TEST(GArrayLoop, NestedLoopsAreBothAdjusted) {
  GArray<char> array = Chars("ABCD");
  std::string outer;
  std::string inner;
  for (GArrayIterator<char> a(array); a.Next();) {
    outer += a.Get();
    if (a.Get() != 'B')
      continue;
    for (GArrayIterator<char> b(array); b.Next();) {
      inner += b.Get();
      if (b.Get() == 'C')
        array.Remove('B');  // the outer loop's current element, from the inner loop
    }
  }
  EXPECT_EQ(outer, "ABCD");
  EXPECT_EQ(inner, "ABCD");
  EXPECT_EQ(Text(array), "ACD");
}

// The iterator outer is never advanced, yet it must still learn that the array was deleted.
// Destroying either iterator afterwards must not touch the freed array.
TEST(GArrayLoop, DestroyingTheArrayEndsTheLoop) {
  auto* array = new GArray<GBuffer>();
  array->Append(GBuffer("A"));
  array->Append(GBuffer("B"));
  array->Append(GBuffer("C"));
  std::string visited;
  GArrayIterator<GBuffer> outer(*array);
  for (GArrayIterator<GBuffer> it(*array); it.Next();) {
    visited += it.Get().GetCString();
    if (visited == "AB")
      delete array;
  }
  EXPECT_EQ(visited, "AB");
  // After deletion the iterator is marked kArrayDestroyed, its index is -1 and Next returns false.
  EXPECT_EQ(outer.mState, GArrayIterator<GBuffer>::kArrayDestroyed);
  EXPECT_EQ(outer.mIndex, -1);
  EXPECT_FALSE(outer.Next());
}

// The reverse loop visits D, then C at index 2. Removing C gives ABD, inserting Y at 2 gives ABYD,
// and inserting X at 0 gives XABYD. The loop then moves down through B and A and reaches X last.
TEST(GArrayLoop, ReverseLoopSurvivesChanges) {
  GArray<char> array = Chars("ABCD");
  std::string visited;
  for (GArrayIterator<char> it(array, true); it.Next();) {
    visited += it.Get();
    if (it.Get() == 'C') {
      array.RemoveAt(it.mIndex);
      array.Insert(2, 'Y');  // in the removed element's place: not visited
      array.Insert(0, 'X');  // before: visited last
    }
  }
  EXPECT_EQ(visited, "DCBAX");
  EXPECT_EQ(Text(array), "XABYD");
}

// ---- Seeded random operations against std::vector, with elements that count themselves.

TEST(GArray, RandomOperationsMatchVector) {
  // Fixed seeds make every failure reproducible from the seed and step in the message.
  for (u32 seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    const i64 liveBefore = CountedValue::sLive;
    {
      GArray<CountedValue> array;
      std::vector<i32> model;
      for (i32 step = 0; step < 400; ++step) {
        const i32 value = static_cast<i32>(random() % 50);
        // Insertion takes three of the eight cases, so the array tends to grow; each other
        // operation takes one case.
        switch (random() % 8) {
          case 0:
          case 1:
          case 2: {
            // The index may equal the size, so insertion at the end is covered too.
            const i32 index = static_cast<i32>(random() % (model.size() + 1));
            array.Insert(index, CountedValue(value));
            model.insert(model.begin() + index, value);
            break;
          }
          case 3:
            if (!model.empty()) {
              const i32 index = static_cast<i32>(random() % model.size());
              array.RemoveAt(index);
              model.erase(model.begin() + index);
            }
            break;
          case 4: {
            // The model erases only the first equal value, so this case also checks that Remove
            // takes the first match when no loop is running.
            array.Remove(CountedValue(value));
            for (auto it = model.begin(); it != model.end(); ++it) {
              if (*it == value) {
                model.erase(it);
                break;
              }
            }
            break;
          }
          case 5: {
            array.AddUnique(CountedValue(value));
            bool present = false;
            for (i32 v : model)
              present = present || v == value;
            if (!present)
              model.push_back(value);
            break;
          }
          case 6: {
            const GArray<CountedValue> copy(array);
            array.Append(copy);
            const std::vector<i32> twice(model);
            model.insert(model.end(), twice.begin(), twice.end());
            // Doubling can grow the array quickly, so past 200 elements both the array and the
            // model are cleared.
            if (model.size() > 200) {
              array.RemoveAll();
              model.clear();
            }
            break;
          }
          default:
            if (!model.empty()) {
              // An element of the array itself, also when the insertion moves the block.
              const i32 from = static_cast<i32>(random() % model.size());
              const i32 index = static_cast<i32>(random() % (model.size() + 1));
              // The value is read before model.insert, because a reallocation would invalidate a
              // reference into the vector.
              const i32 copied = model[from];
              array.Insert(index, array[from]);
              model.insert(model.begin() + index, copied);
            }
            break;
        }
        ASSERT_EQ(array.mCount, static_cast<i32>(model.size())) << "seed " << seed << " step " << step;
        ASSERT_LE(array.mCount, array.mCapacity) << "seed " << seed;
        for (i32 i = 0; i < array.mCount; ++i)
          ASSERT_EQ(array[i].mValue, model[i]) << "seed " << seed << " step " << step << " index " << i;
        // Live objects must equal the elements held. A leaked temporary or a doubly destroyed
        // element shows here at the step that caused it.
        ASSERT_EQ(CountedValue::sLive - liveBefore, array.mCount) << "seed " << seed << " step " << step;
      }
    }
    // Once the array's scope ends, every element it made must have been destroyed.
    EXPECT_EQ(CountedValue::sLive, liveBefore) << "seed " << seed;
  }
}
