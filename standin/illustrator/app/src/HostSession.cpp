// One run of the host program.
#include "HostSession.h"

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "DialogAnswerer.h"
#include "HostInterrupt.h"
#include "HostRecord.h"
#include "MenuWindow.h"
#include "aihost/HostFailure.h"
#include "aihost/IllustratorHost.h"
#include "aihost/OwnQtApplication.h"
#include "aihost/PluginBundle.h"
#include "aihost/QtTranslation.h"
#include "illustrator/AIError.h"

namespace aihost {

namespace {

using OwnApplication = OwnQtApplication<QApplication>;

constexpr int kLookForInterruptsMilliseconds = 50;

// The played user of a call inside which the application goes (the toolkit's own, which it deletes at shutdown):
// the application's destructor ends it while its timers can still be stopped, and what it gave up on is kept.
DialogAnswerer* sEndingAnswerer = nullptr;
// Filled by EndAnswerer just before the answerer is deleted, so Answered can still read what was
// given up on after the application, and the answerer with it, is gone; Answered clears it before
// each handoff.
std::vector<std::string> sEndedGaveUpOn;

// Runs as a Qt post routine while the application is being destroyed, or directly from Answered
// when the application outlived the call. The null check makes any later call do nothing, so the
// list copied by the first call stays.
void EndAnswerer() {
  if (sEndingAnswerer == nullptr)
    return;
  sEndedGaveUpOn = sEndingAnswerer->GaveUpOn();
  delete sEndingAnswerer;
  sEndingAnswerer = nullptr;
}

// Decides whether the menu window shows by default: the offscreen and minimal Qt platforms count
// as no display even when DISPLAY is set; otherwise a non-empty X11 or Wayland display variable
// counts.
bool DisplayAvailable() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform == "offscreen" || platform == "minimal")
    return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// kNoErr prints as "0" instead of going through ai::Error::CodeText, which gives report lines such
// as "Startup: 0".
std::string CodeText(ASErr inCode) { return inCode == kNoErr ? "0" : ai::Error::CodeText(inCode); }

// Holds the state of one run: the host, the record, the count of played actions already reported,
// and mExit, which only the first failure sets.
class Session {
public:
  Session(const HostOptions& inOptions, std::ostream& ioOut, std::ostream& ioErr)
      : mOptions(inOptions), mOut(ioOut), mErr(ioErr) {}

  // Teardown goes in reverse of setup: the translator before the application it was installed
  // into, and the plug-in is removed from the host before the bundle that gave its entry is
  // released.
  int Run() {
    if (!mOptions.mPresetFolder.empty())
      mHost.Settings().mPresetFolder = mOptions.mPresetFolder;
    mHost.Settings().mMarkWeight = mOptions.mMarkWeight;
    std::unique_ptr<OwnApplication> application;
    std::unique_ptr<QTranslator> qtTexts;
    // The application exists before the bundle is loaded, so that Startup already runs under a
    // QApplication and Answered can play the user for windows the plug-in opens there.
    if (mOptions.mQtApplication) {
      application = std::make_unique<OwnApplication>();
      qtTexts = InstallQtTranslation(QLocale::system());
    }
    std::unique_ptr<PluginBundle> bundle;
    // A bundle that cannot be loaded ends the run at once with kExitNotLoaded; no plug-in was
    // added yet, so nothing else needs undoing before End.
    try {
      bundle = std::make_unique<PluginBundle>(mOptions.mBundle);
    } catch (const HostFailure& failure) {
      Fail(kExitNotLoaded, failure.Code(), failure.what());
      return End();
    }
    const SPPluginRef plugin = mHost.AddPlugin(bundle->Name(), bundle->Entry());
    mOut << "Loaded " << bundle->Name() << ": " << bundle->LibraryPath() << "\n";
    // A failing Startup skips everything up to and including Shutdown, but the plug-in is still
    // removed, the suites and leaks still reported and the record still written.
    if (Message("Startup", Answered([&] { return mHost.Startup(plugin); })) == kNoErr) {
      ReportMenu();
      // Interrupted is checked before each step, so a signal during one menu command skips the
      // remaining steps yet still reaches Shutdown.
      if (!Interrupted())
        OpenDocument();
      for (const std::string& text : mOptions.mRunMenu) {
        if (!Interrupted())
          RunMenu(text);
      }
      // The window shows when asked for; otherwise only when it was not refused, no menu commands
      // were given and a display is available.
      if (!Interrupted() &&
          (mOptions.mWindow || (!mOptions.mNoWindow && mOptions.mRunMenu.empty() && DisplayAvailable())))
        ShowWindow();
      // The toolkit's own application goes inside Shutdown; one of the host's own outlives it.
      Message("Shutdown", Answered([&] { return mHost.Shutdown(plugin); }, application != nullptr));
    }
    qtTexts.reset();
    application.reset();
    mHost.RemovePlugin(plugin);
    bundle.reset();
    Report();
    return End();
  }

private:
  // True once a signal has interrupted the host; the first time, that is the run's failure.
  bool Interrupted() {
    const int signal = InterruptSignal();
    if (signal == 0)
      return false;
    // Only the first call records the failure; later calls just give true, so one signal yields
    // one error line and one record entry.
    if (!mInterrupted)
      Fail(kExitInterrupted, kCanceledErr,
           "interrupted by signal " + std::to_string(signal) + "; what was left to do is skipped, Shutdown is sent");
    mInterrupted = true;
    return true;
  }

  // Runs inCall (a message to the plug-in) with the played user in front of the modal windows the plug-in opens
  // meanwhile, at start-up and shutdown as during a menu command, when a running application shows them. When the
  // application may go inside the call (!inApplicationStays), the played user goes with it. A window given up on
  // is the run's failure.
  template <typename Call>
  ASErr Answered(Call&& inCall, bool inApplicationStays = true) {
    const AnswerPlan plan{mOptions.mAnswerDialogs, mOptions.mPages, mOptions.mCancel, mOptions.mHoldFile};
    std::unique_ptr<DialogAnswerer> answerer;
    // Only a widget application can show the plug-in's modal windows; with a core-only application
    // or none, no user is played and nothing can be given up on.
    const bool answered = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (answered) {
      answerer = std::make_unique<DialogAnswerer>(plan, mOut, &mRecord);
      // When the application may be destroyed inside the call, ownership moves to the global and a
      // post routine, so the application's destructor ends the answerer while its timers can still
      // be stopped. answerer is then null, which is how the code after the call tells the cases
      // apart.
      if (!inApplicationStays) {
        sEndedGaveUpOn.clear();
        sEndingAnswerer = answerer.release();
        qAddPostRoutine(EndAnswerer);
      }
    }
    const ASErr result = inCall();
    std::vector<std::string> gaveUpOn;
    // Three cases: the answerer is still owned here; or it was handed off and the application
    // survived, so the post routine is withdrawn and the answerer ended now; or the application is
    // gone and EndAnswerer already filled sEndedGaveUpOn.
    if (answerer != nullptr) {
      gaveUpOn = answerer->GaveUpOn();
    } else if (answered) {
      if (sEndingAnswerer != nullptr) {
        qRemovePostRoutine(EndAnswerer);
        EndAnswerer();
      }
      gaveUpOn = sEndedGaveUpOn;
    }
    // Each window given up on is its own error line and record entry; kExitUnanswered becomes the
    // exit code only when nothing failed before.
    for (const std::string& title : gaveUpOn)
      Fail(kExitUnanswered, kHostInternalErr,
           "the window \"" + title + "\" was not answered within " + std::to_string(plan.mGiveUpAfter.count()) +
               " ms and was closed");
    return result;
  }

  // Always prints the result line, then turns any non-zero result into kExitPluginFailed, with the
  // plug-in's exception text when it threw. Gives the result back unchanged, so Run can test
  // Startup's.
  ASErr Message(const std::string& inWhat, ASErr inResult) {
    mOut << inWhat << ": " << CodeText(inResult) << "\n";
    if (inResult == kPluginThrewErr)
      Fail(kExitPluginFailed, inResult, inWhat + ": the plug-in threw: " + mHost.PluginThrew());
    else if (inResult != kNoErr)
      Fail(kExitPluginFailed, inResult, inWhat + " gave " + CodeText(inResult));
    return inResult;
  }

  // Without a document in the options nothing happens; a document that fails to open sets
  // kExitNotLoaded, but the run still goes on to the menu commands and Shutdown.
  void OpenDocument() {
    if (mOptions.mDocument.empty())
      return;
    try {
      mHost.OpenDocument(mOptions.mDocument);
      mOut << "Document: " << mHost.Document()->Path() << " (" << mHost.Document()->Artboards().size()
           << " artboards)\n";
      mRecord.SetDocument(mHost.Document()->Path(), PageCount());
    } catch (const HostFailure& failure) {
      Fail(kExitNotLoaded, failure.Code(), failure.what());
    }
  }

  // std::dec is restored after the hex masks, so the numbers printed later on the same stream are
  // decimal again.
  void ReportMenu() {
    mOut << "Menu items:\n";
    for (const MenuItemRecord* item : mHost.Menu().Items()) {
      mOut << "  \"" << item->mName << "\" in \"" << item->mGroup << "\": \"" << item->mText << "\", options "
           << item->mOptions;
      if (item->mAutoUpdate) {
        const MenuAutoUpdate& update = *item->mAutoUpdate;
        mOut << ", updated " << update.mAction << " (" << update.mIfArtworkHas << " " << update.mIfArtworkLacks << " "
             << update.mIfSelectionHas << " " << update.mIfSelectionLacks << ", 0x" << std::hex << update.mIfTrue
             << ", 0x" << update.mIfFalse << std::dec << ")";
      }
      if (item->mCommandKey)
        mOut << ", key '" << static_cast<char>(item->mCommandKey->mCharacter) << "' modifiers "
             << item->mCommandKey->mModifiers;
      mOut << "\n";
    }
  }

  // A text match wins; names are compared only when no item has that text, so an item whose text
  // equals another item's name is the one chosen.
  const MenuItemRecord* FindMenuItem(const std::string& inTextOrName) const {
    if (const MenuItemRecord* item = mHost.Menu().FindByText(inTextOrName))
      return item;
    for (const MenuItemRecord* item : mHost.Menu().Items()) {
      if (item->mName == inTextOrName)
        return item;
    }
    return nullptr;
  }

  // A missing or disabled item is never sent and never enters the record as a menu command, only
  // as an error.
  void RunMenu(const std::string& inText) {
    const MenuItemRecord* item = FindMenuItem(inText);
    if (item == nullptr) {
      Fail(kExitPluginFailed, kBadParameterErr, "no menu item \"" + inText + "\"");
      return;
    }
    if (!mHost.IsMenuItemEnabled(item->mHandle)) {
      Fail(kExitPluginFailed, kBadParameterErr, "the menu item \"" + inText + "\" is disabled");
      return;
    }
    const ASErr result = Answered([&] { return mHost.MenuGo(item->mPlugin, item->mHandle); });
    Message("Menu \"" + inText + "\"", result);
    mRecord.AddMenu(item->mName, result);
    // mReportedPlays marks how many played actions were already printed, so each command reports
    // only the ones it caused; e.g. 2 before and 5 after a command prints indices 2 to 4.
    for (std::size_t index = mReportedPlays; index < mHost.PlayedActions().size(); ++index) {
      const PlayedAction& play = mHost.PlayedActions()[index];
      mOut << "  played \"" << play.mEvent << "\": " << CodeText(play.mResult);
      mOut << (play.mResult == kNoErr ? " wrote " + play.mOutputPath : " " + play.mFailure) << "\n";
      mRecord.AddSave(play);
    }
    mReportedPlays = mHost.PlayedActions().size();
  }

  // Makes an application only when none exists; an existing one that is not a QApplication cannot
  // show widgets, so the run fails with kNotImplementedErr instead.
  void ShowWindow() {
    std::unique_ptr<OwnApplication> own;
    std::unique_ptr<QTranslator> qtTexts;
    if (QCoreApplication::instance() == nullptr) {
      own = std::make_unique<OwnApplication>();
      qtTexts = InstallQtTranslation(QLocale::system());
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
      Fail(kExitPluginFailed, kNotImplementedErr, "the running Qt application shows no widgets; no window");
      return;
    }
    // window and the timer are declared after own, so both are destroyed before an application
    // made here.
    MenuWindow window(mHost);
    window.show();
    // An interrupt closes the plug-in's windows and this one, as the user closing them would, so that Shutdown is
    // still sent.
    QTimer interrupts;
    // The timer polls InterruptSignal; closing every window also ends the modal loops of the
    // plug-in's windows, and quit ends exec.
    QObject::connect(&interrupts, &QTimer::timeout, [] {
      if (InterruptSignal() == 0)
        return;
      QApplication::closeAllWindows();
      QApplication::quit();
    });
    interrupts.start(kLookForInterruptsMilliseconds);
    mOut << "Menu window: shown until it is closed\n";
    mOut.flush();
    QApplication::exec();
    // Records the interrupt as the failure when a signal is what closed the window; the result
    // itself is not needed.
    Interrupted();
  }

  void Report() {
    mOut << "Suites:\n";
    for (const SuiteUse& use : mHost.Suites().Uses()) {
      mOut << "  \"" << use.mName << "\" " << use.mVersion << ": acquired " << use.mAcquired << ", released "
           << use.mReleased;
      if (use.mRefusedAcquisitions != 0)
        mOut << ", refused " << use.mRefusedAcquisitions;
      mOut << "\n";
    }
    const HostLeaks leaks = mHost.Leaks();
    mOut << "Left acquired or allocated: " << leaks.Describe();
    // The record gets the description only when something leaked.
    mRecord.SetLeaks(leaks.IsEmpty() ? std::string() : leaks.Describe());
    // Leaks decide the exit code only when nothing failed before.
    if (!leaks.IsEmpty() && mExit == kExitClean)
      mExit = kExitLeaks;
  }

  // The exit code, once the record is written.
  int End() {
    // Without a record path mExit is given as it is; a record that cannot be written replaces any
    // earlier code with kExitNoRecord.
    if (mOptions.mRecordPath.empty())
      return mExit;
    // The signal number goes in along with the exit code; InterruptSignal gives 0 when no signal
    // came.
    mRecord.SetExit(mExit, InterruptSignal());
    std::string error;
    if (mRecord.Write(mOptions.mRecordPath, error))
      return mExit;
    mErr << "aihost: error " << ai::Error::CodeText(kHostInternalErr) << ": cannot write the record "
         << mOptions.mRecordPath << ": " << error << "\n";
    return kExitNoRecord;
  }

  // 0 when no document is open.
  int PageCount() const {
    return mHost.Document() == nullptr ? 0 : static_cast<int>(mHost.Document()->Artboards().size());
  }

  // Every failure is printed and recorded, but only the first sets mExit; later ones cannot change
  // it.
  int Fail(int inExit, ASErr inCode, const std::string& inText) {
    mErr << "aihost: error " << ai::Error::CodeText(inCode) << ": " << inText << "\n";
    mRecord.AddError(inCode, inText);
    if (mExit == kExitClean)
      mExit = inExit;
    return mExit;
  }

  const HostOptions& mOptions;
  std::ostream& mOut;
  std::ostream& mErr;
  IllustratorHost mHost;
  HostRecord mRecord;
  std::size_t mReportedPlays = 0;
  int mExit = kExitClean;
  bool mInterrupted = false;
};

}  // namespace

// The Session is a temporary, so the host and everything it holds are destroyed as soon as Run
// returns.
int RunHostSession(const HostOptions& inOptions, std::ostream& ioOut, std::ostream& ioErr) {
  return Session(inOptions, ioOut, ioErr).Run();
}

}  // namespace aihost
