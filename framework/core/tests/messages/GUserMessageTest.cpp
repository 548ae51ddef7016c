// Tests of the silent user-message sink and of installing sinks.
#include "core/GUserMessage.h"

#include <gtest/gtest.h>

#include "core/GString.h"
#include "testing/SilentSink.h"

namespace {

// A sink that counts its deletions and answers as a user who goes ahead.
class CountedSink : public GUserMessage {
public:
  explicit CountedSink(int& ioDeleted) : mDeleted(ioDeleted) {}
  ~CountedSink() override { ++mDeleted; }
  bool ShowWarning(const GString&, const GString&) override { return false; }

private:
  int& mDeleted;
};

class GUserMessageTest : public ::testing::Test {
protected:
  void SetUp() override { GUserMessage::SetInstance(nullptr); }
  void TearDown() override { GUserMessage::SetInstance(nullptr); }
};

// Declines what asks the user to go ahead, gives nothing asked for, and empties the out values it cannot fill.
TEST_F(GUserMessageTest, SilentSinkDeclinesEverythingAndEmptiesWhatItCannotFill) {
  EXPECT_TRUE(testsupport::AnswersAsTheSilentSink(GUserMessage::GetInstance()));
}

TEST_F(GUserMessageTest, SinkMadeOnDemandDoesNotKeepARealSinkOut) {
  EXPECT_TRUE(GUserMessage::IsDefaultInstance());
  GUserMessage* silent = &GUserMessage::GetInstance();
  EXPECT_EQ(&GUserMessage::GetInstance(), silent);  // made once
  EXPECT_TRUE(GUserMessage::IsDefaultInstance());

  int deleted = 0;
  GUserMessage::SetInstance(new CountedSink(deleted));
  EXPECT_FALSE(GUserMessage::IsDefaultInstance());
  EXPECT_FALSE(GUserMessage::GetInstance().ShowWarning(GString("t"), GString("x")));

  GUserMessage::SetInstance(nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(GUserMessage::IsDefaultInstance());
  // A new silent sink after the real one is gone.
  EXPECT_TRUE(GUserMessage::GetInstance().ShowWarning(GString("t"), GString("x")));
}

TEST_F(GUserMessageTest, ReplacingDeletesTheOldSinkAndReinstallingKeepsIt) {
  int firstDeleted = 0;
  int secondDeleted = 0;
  CountedSink* first = new CountedSink(firstDeleted);
  GUserMessage::SetInstance(first);
  GUserMessage::SetInstance(first);  // the installed sink again: nothing is deleted
  EXPECT_EQ(firstDeleted, 0);
  EXPECT_EQ(&GUserMessage::GetInstance(), first);

  GUserMessage::SetInstance(new CountedSink(secondDeleted));
  EXPECT_EQ(firstDeleted, 1);
  EXPECT_EQ(secondDeleted, 0);
  EXPECT_FALSE(GUserMessage::IsDefaultInstance());
}

}  // namespace
