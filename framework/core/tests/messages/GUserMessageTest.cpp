// Tests of the silent user-message sink and of installing sinks.
#include "core/GUserMessage.h"

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"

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

TEST_F(GUserMessageTest, SilentSinkDeclinesEverything) {
  GUserMessage& sink = GUserMessage::GetInstance();
  const GString title("Title");
  const GString text("Text");
  sink.ShowInformation(title, text);
  sink.ShowError(title, text);
  // "Did not go ahead" operations answer true.
  EXPECT_TRUE(sink.Confirm(title, text));
  EXPECT_TRUE(sink.ShowWarning(title, text));
  EXPECT_TRUE(sink.AskQuestion(title, text));

  const GPathName kept("/kept/path");
  GPathName path(kept);
  GArray<const GFileType*> types;
  EXPECT_TRUE(sink.ChooseOpenFile(title, nullptr, path));
  EXPECT_TRUE(sink.ChooseOpenFileOfTypes(title, types, path));
  EXPECT_EQ(path, kept);

  // "Gave what was asked" operations answer false and leave the out value alone.
  EXPECT_FALSE(sink.ChooseFolder(title, path));
  EXPECT_FALSE(sink.ChooseSaveFile(title, GString("name.pdf"), nullptr, path));
  EXPECT_EQ(path, kept);

  bool dontShow = true;
  EXPECT_FALSE(sink.ShowPrefAlert(title, text, dontShow, true));
  EXPECT_TRUE(dontShow);
  dontShow = false;
  EXPECT_FALSE(sink.ShowPrefAlert(title, text, dontShow, false));
  EXPECT_FALSE(dontShow);
}

TEST_F(GUserMessageTest, SilentSinkEmptiesOutValuesItCannotFill) {
  GUserMessage& sink = GUserMessage::GetInstance();
  const GString title("Title");
  const GString text("Text");

  GBuffer password("secret");
  EXPECT_FALSE(sink.AskPassword(title, text, password));
  EXPECT_EQ(password.mLength, 0);

  GString newPassword("secret");
  EXPECT_FALSE(sink.AskNewPassword(title, text, newPassword));
  EXPECT_TRUE(newPassword.IsEmpty());

  GArray<GPathName> paths;
  paths.Append(GPathName("/a"));
  paths.Append(GPathName("/b"));
  EXPECT_TRUE(sink.ChooseOpenFiles(title, nullptr, paths));
  EXPECT_EQ(paths.mCount, 0);
  paths.Append(GPathName("/c"));
  EXPECT_TRUE(sink.ChooseOpenFilesOfTypes(title, GArray<const GFileType*>(), paths));
  EXPECT_EQ(paths.mCount, 0);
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
