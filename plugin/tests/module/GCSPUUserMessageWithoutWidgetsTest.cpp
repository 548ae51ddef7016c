// Tests of GCSPUUserMessage in a process without a QApplication: it answers as the silent base.
#include "plugin/GCSPUUserMessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "testing/ChildProcess.h"
#include "testing/SilentSink.h"

namespace {

TEST(GCSPUUserMessageWithoutWidgets, AnswersAsTheSilentBase) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  GCSPUUserMessage sink;
  EXPECT_TRUE(testsupport::AnswersAsTheSilentSink(sink));
}

// A box over a QCoreApplication would abort the process; the sink shows none, in a child that makes one.
TEST(GCSPUUserMessageWithoutWidgets, ShowsNoBoxOverACoreApplication) {
  testsupport::ChildProcess child([] {
    int argc = 1;
    char program[] = "plugin_tests";
    char* argv[] = {program, nullptr};
    QCoreApplication application(argc, argv);
    GCSPUUserMessage sink;
    sink.ShowError(GString("Title"), GString("Text"));
    return sink.ShowWarning(GString("Title"), GString("Text")) ? 0 : 1;
  });
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
