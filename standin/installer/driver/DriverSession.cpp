// Playing the driver program's steps.
#include "DriverSession.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include <QApplication>

#include "InstallerTexts.h"
#include "PaneDriver.h"
#include "PaneWindow.h"
#include "cocoa/Alert.h"
#include "cocoa/LocalizedStrings.h"
#include "cocoa/MetadataQuery.h"
#include "cocoa/OpenPanel.h"
#include "cocoa/SystemLog.h"
#include "posix/VolumeRoot.h"

namespace installer {
namespace {

// The pane's link name in the target volume's "/private/tmp".
const char kLinkFolder[] = "/private/tmp/";

// Wraps inText in double quotes without escaping anything, so a quote inside the text shows in the
// transcript as it is.
std::string Quoted(const std::string& inText) { return "\"" + inText + "\""; }

// Writes what the page shows.
void WritePage(PaneDriver& inDriver, std::ostream& outTranscript) {
  cocoa::ComboBox& box = inDriver.Installations();
  outTranscript << "installations: " << box.NumberOfItems() << "\n";
  // The loop asks the box for its count and selection on each turn; only the item whose index
  // equals IndexOfSelectedItem is marked, so a selection matching no index marks none.
  for (int i = 0; i < box.NumberOfItems(); ++i)
    outTranscript << "  [" << i << "] " << Quoted(box.ItemObjectValueAtIndex(i))
                  << (i == box.IndexOfSelectedItem() ? " (selected)" : "") << "\n";
  outTranscript << "combo box text: " << Quoted(box.GetStringValue()) << "\n";
  outTranscript << "path text: " << Quoted(inDriver.PathText().GetStringValue()) << "\n";
  outTranscript << "tool tip: " << Quoted(box.GetToolTip()) << "\n";
}

// Writes the alerts and log lines that came since the counts given, and moves the counts on.
void WriteNews(std::ostream& outTranscript, size_t& ioAlerts, size_t& ioLogLines) {
  // The counts are indexes into the full lists, so only entries past them are written; with
  // ioAlerts at 2 and three alerts recorded, alerts[2] is written and ioAlerts ends at 3.
  const std::vector<cocoa::AlertRecord> alerts = cocoa::GetAlerts();
  for (; ioAlerts < alerts.size(); ++ioAlerts)
    outTranscript << "alert " << Quoted(alerts[ioAlerts].mTitle) << ": " << Quoted(alerts[ioAlerts].mMessage) << "\n";
  const std::vector<std::string> lines = cocoa::GetLogMessages();
  for (; ioLogLines < lines.size(); ++ioLogLines)
    outTranscript << "log: " << Quoted(lines[ioLogLines]) << "\n";
}

// The volume path the pane links in: empty for the boot volume.
std::string VolumeOf(PaneDriver& inDriver) {
  // A target of fewer than two characters ("/" or empty) or none counts as the boot volume;
  // "/Volumes/X" gives the link "/Volumes/X/private/tmp/<class name>".
  const std::optional<std::string>& target = inDriver.GetSection().installerState().targetVolumePath();
  return target && target->size() >= 2 ? *target : std::string();
}

void WriteOutcome(PaneDriver& inDriver, std::ostream& outTranscript) {
  // Reports what the pane left behind: the shared PPATH value and where the pane's link in the
  // target volume's /private/tmp points.
  const std::optional<std::string> chosen = inDriver.GetSharedValue("PPATH");
  outTranscript << "PPATH: " << (chosen ? Quoted(*chosen) : "none") << "\n";
  const std::string link = VolumeOf(inDriver) + kLinkFolder + inDriver.GetClassName();
  char target[PATH_MAX];
  // readlink writes no terminator, so the target is built from the returned length; -1 (no such
  // file, or not a link) is written as none.
  const ssize_t length = readlink(posix::RealPath(link).c_str(), target, sizeof target - 1);
  outTranscript << "link " << link << ": ";
  if (length < 0) {
    outTranscript << "none\n";
    return;
  }
  outTranscript << "-> " << Quoted(std::string(target, static_cast<size_t>(length))) << "\n";
}

// Whether a window can be shown to a user: a display, and no Qt platform that draws without one.
bool HasUserScreen() {
  // The platform names are matched as prefixes, so a value that carries options after the name
  // (for example "offscreen:...") also counts as drawing without a screen.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr &&
      (std::string(platform).rfind("offscreen", 0) == 0 || std::string(platform).rfind("minimal", 0) == 0))
    return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// A window that the program answers or draws itself needs no display: without one, Qt draws offscreen.
void DrawOffscreenWithoutADisplay() {
  // A platform the user named is never overridden. This must run before Application() first makes
  // the QApplication, since Qt picks its platform then.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The final return is reached only by a value outside the four enumerators.
const char* OutcomeText(WindowOutcome inOutcome) {
  switch (inOutcome) {
    case WindowOutcome::kLeftForward:
      return "left forward";
    case WindowOutcome::kLeftBack:
      return "left back";
    case WindowOutcome::kClosed:
      return "closed without leaving the page";
    case WindowOutcome::kNeverShown:
      return "never came on the screen";
  }
  return "";
}

// The one Qt application of the program, made when a window is first asked for.
QApplication& Application() {
  // QApplication keeps argc and argv for its whole life, so they are static. The application is
  // made on the first call and never deleted.
  static int sArgc = 1;
  static char sName[] = "installerdriver";
  static char* sArgv[] = {sName, nullptr};
  static auto* sApplication = new QApplication(sArgc, sArgv);
  return *sApplication;
}

}  // namespace

int RunDriverSession(const DriverOptions& inOptions, std::ostream& outTranscript) {
  // A root that SetVolumeRoot refuses ends the run with kDriverBadOptions before the index, the
  // language or the pane is set up.
  if (!posix::SetVolumeRoot(inOptions.mRoot)) {
    outTranscript << "no root: the current folder cannot be read for " << Quoted(inOptions.mRoot) << "\n";
    return kDriverBadOptions;
  }
  outTranscript << "volume root: "
                << (posix::GetVolumeRoot().empty() ? "/ (this machine's own)" : posix::GetVolumeRoot()) << "\n";
  // Without any indexed folders on the command line, the whole volume "/" is indexed.
  cocoa::MetadataQuery::SetIndexedFolders(inOptions.mIndexedFolders.empty() ? std::vector<std::string>{"/"}
                                                                            : inOptions.mIndexedFolders);
  if (inOptions.mLanguage)
    cocoa::SetPreferredLanguages(std::vector<std::string>{*inOptions.mLanguage});
  // The counts are taken before the pane loads, so alerts and log lines raised while loading are
  // written after the first step; with no steps they are never written.
  size_t alerts = cocoa::GetAlerts().size();
  size_t logLines = cocoa::GetLogMessages().size();

  PaneDriver driver(inOptions.mBundle);
  if (!driver.IsLoaded()) {
    outTranscript << "no pane: " << driver.GetError() << "\n";
    return kDriverNoPane;
  }
  // Entries before any volume step target "/", which VolumeOf treats as the boot volume.
  driver.SetTargetVolume(std::string("/"));
  outTranscript << "pane " << driver.GetClassName() << ": " << Quoted(driver.GetTitle()) << "\n";
  outTranscript << "browse button: " << Quoted(driver.BrowseButton().GetTitle()) << "\n";
  outTranscript << "installer buttons: " << Quoted(InstallerText("Go Back")) << ", "
                << Quoted(InstallerText("Continue")) << "\n";
  // Steps run in the given order, each echoed as a "> " line before it acts, so the transcript
  // shows the cause just before its effects.
  for (const DriverStep& step : inOptions.mSteps) {
    switch (step.mKind) {
      case DriverStep::kVolume:
        driver.SetTargetVolume(step.mNoVolume ? std::nullopt : std::optional<std::string>(step.mText));
        outTranscript << "> target volume " << (step.mNoVolume ? "none" : Quoted(step.mText)) << "\n";
        break;
      case DriverStep::kEnter:
        outTranscript << "> enter " << (step.mBack ? "back" : "forward") << "\n";
        // A timeout ends the run at once with kDriverQueryTimedOut, without the step's news or the
        // final outcome.
        if (!driver.Enter(step.mBack ? InstallerDirectionBackward : InstallerDirectionForward)) {
          outTranscript << "the query did not gather in time\n";
          return kDriverQueryTimedOut;
        }
        WritePage(driver, outTranscript);
        break;
      case DriverStep::kChoose:
        outTranscript << "> choose " << step.mIndex << "\n";
        driver.ChooseInstallation(step.mIndex);
        WritePage(driver, outTranscript);
        break;
      case DriverStep::kBrowse:
        outTranscript << "> browse " << (step.mCancel ? "and cancel" : Quoted(step.mText)) << "\n";
        // The answer is scripted before the click, so the open panel the click brings up finds it.
        cocoa::OpenPanel::ScriptAnswer({!step.mCancel, step.mText});
        driver.ClickBrowse();
        WritePage(driver, outTranscript);
        break;
      case DriverStep::kExit:
        outTranscript << "> leave " << (step.mBack ? "back" : "forward") << "\n";
        // A refused exit is written as "no" and the run goes on; it is a result, not a failure.
        outTranscript << "may leave: "
                      << (driver.Exit(step.mBack ? InstallerDirectionBackward : InstallerDirectionForward) ? "yes"
                                                                                                           : "no")
                      << "\n";
        break;
      case DriverStep::kWindow: {
        outTranscript << "> window"
                      << (!step.mAnswered ? ""
                          : step.mBack    ? ", answered with Go Back"
                                          : ", answered with Continue")
                      << "\n";
        // An unanswered window waits for a person, so without a screen it is skipped and the run
        // goes on; an answered one is still shown, offscreen if need be.
        if (!step.mAnswered && !HasUserScreen()) {
          outTranscript << "no display: the window is left out\n";
          break;
        }
        DrawOffscreenWithoutADisplay();
        Application();
        const WindowAnswer answer = !step.mAnswered ? WindowAnswer::kByUser
                                    : step.mBack    ? WindowAnswer::kGoBack
                                                    : WindowAnswer::kContinue;
        const WindowOutcome outcome = RunPaneWindow(driver, answer);
        outTranscript << "window: " << OutcomeText(outcome) << "\n";
        WritePage(driver, outTranscript);
        // A window that never appeared ends the run with kDriverWindowFailed after its news is
        // written; a closed window lets the run continue.
        if (outcome == WindowOutcome::kNeverShown) {
          WriteNews(outTranscript, alerts, logLines);
          return kDriverWindowFailed;
        }
        break;
      }
      case DriverStep::kScreenshot: {
        outTranscript << "> screenshot " << step.mText << "\n";
        DrawOffscreenWithoutADisplay();
        Application();
        const bool saved = SavePaneScreenshot(driver, step.mText);
        outTranscript << (saved ? "saved" : "not saved") << "\n";
        // A screenshot that was not saved ends the run the same way as a window that never
        // appeared.
        if (!saved) {
          WriteNews(outTranscript, alerts, logLines);
          return kDriverWindowFailed;
        }
        break;
      }
    }
    // News is written after every step that did not end the run.
    WriteNews(outTranscript, alerts, logLines);
  }
  WriteOutcome(driver, outTranscript);
  return kDriverDone;
}

}  // namespace installer
