// The answers of the silent user-message sink, checked on any sink that must give them.
#pragma once

#include <gtest/gtest.h>

class GUserMessage;

namespace testsupport {

// Whether inSink answers every operation as the framework's silent sink does: it declines what asks the user to
// go ahead (Confirm, ShowWarning, AskQuestion and the open-file choices answer true), gives nothing that was asked
// for (ChooseFolder, ChooseSaveFile and the password operations answer false), leaves a path and the flag of
// ShowPrefAlert as they were and empties the lists and passwords it cannot fill. The failure names every
// operation that answered otherwise. Only for a sink that shows nothing: a sink with a window would wait for it.
::testing::AssertionResult AnswersAsTheSilentSink(GUserMessage& inSink);

}  // namespace testsupport
