// Tests of GQUI::Init and GQUI::Terminate in each application scenario of a host: no application, another plug-in's
// shared application, the host's own, a shared or unshared QCoreApplication, a start failing at each step, the
// preference of the layout debugger, the user-message sink without widgets, and the toolkit in a module that the host
// unloads while the application it made is still shared. Each test makes and deletes application objects, so each runs
// in a process of its own (ctest starts one per test); a second scenario in the same process is skipped.
#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GFramework.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GString.h"
#include "core/GTriState.h"
#include "core/GUserMessage.h"
#include "qtui/GBQCSharedObject.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIHelpHandler.h"
#include "qtui/GQUINativeLookingApplication.h"
#include "qtui/GQUIPrefAlertDialogBase.h"
#include "qtui/GQUIUserMessage.h"
#include "testing/RowName.h"
#include "testing/SilentSink.h"

namespace {

// QApplication keeps a reference to argc and uses argv while it lives, so both are globals that
// outlive every application made here.
int gArgc = 1;
char gProgram[] = "qtui_application_tests";
char* gArgv[] = {gProgram, nullptr};

// A stable non-null pointer to hand over as the host window; the scenario that uses it still
// expects no dialog parent without a QApplication.
void* HostWindow() {
  static int sWindow = 0;
  return &sWindow;
}

class ApplicationScenario : public ::testing::Test {
protected:
  // Qt allows one application object per process and these tests make and delete them, so a static
  // flag lets only the first scenario run. That scenario must also begin with no application at
  // all.
  void SetUp() override {
    static bool sRan = false;
    if (sRan)
      GTEST_SKIP() << "one application scenario per process: run this test alone (ctest does)";
    sRan = true;
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
  }

  // The share count on the current application, read through GBQCSharedObject; it is 0 when there
  // is no application.
  static int Count() { return GBQCSharedObject::GetRefCount(QCoreApplication::instance()); }
};

// The installed sink is the toolkit's when it casts to GQUIUserMessage.
bool TheToolkitsSinkIsInstalled() { return dynamic_cast<GQUIUserMessage*>(&GUserMessage::GetInstance()) != nullptr; }

// Without a QApplication the toolkit's sink shows nothing (a widget would end the process) and answers as the silent
// base sink does.
void ExpectTheSinkAnswersSilently() {
  // A failed ASSERT here returns only from this helper, not from the calling test.
  ASSERT_TRUE(TheToolkitsSinkIsInstalled());
  EXPECT_TRUE(testsupport::AnswersAsTheSilentSink(GUserMessage::GetInstance()));
  const GString title("Title");
  const GString text("Text");
  GTriState state = kTriStateShow;
  // With nothing shown, the dialog returns 0 and leaves the tri-state at kTriStateShow.
  EXPECT_EQ(GQUIPrefAlertDialogBase::Run(title, text, GString(), GString(), GString(), true, true, false, state), 0);
  EXPECT_EQ(state, kTriStateShow);
}

TEST_F(ApplicationScenario, WithoutAnApplicationTheToolkitMakesOneAndDeletesItAtTheEnd) {
  // With no application, Init makes a GQUINativeLookingApplication<QApplication> that carries one
  // share.
  GQUI::Init();
  auto* made = dynamic_cast<GQUINativeLookingApplication<QApplication>*>(QCoreApplication::instance());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(GQUI::GetSharedApplication(), made);
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
  // The application is made with one empty argument, not with the test's argv.
  EXPECT_EQ(QCoreApplication::arguments(), QStringList{QString()}) << "one empty argument";
  EXPECT_TRUE(TheToolkitsSinkIsInstalled());
  // Terminate drops the only share, which deletes the application and ends the framework's use,
  // bringing its count back to 0.
  GQUI::Terminate();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(GQUI::GetSharedApplication(), nullptr);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
  // The framework is started again because the toolkit's stop ended its use.
  GFramework::Init();  // the sink stays installed after the toolkit's stop: the host may still call it
  ExpectTheSinkAnswersSilently();
  GFramework::Terminate();
}

TEST_F(ApplicationScenario, ASinkAlreadyInstalledIsKept) {
  GFramework::Init();
  // A sink that is not the default must still be the instance after Init.
  auto* host = new GUserMessage;
  GUserMessage::SetInstance(host);
  GQUI::Init();
  EXPECT_EQ(&GUserMessage::GetInstance(), host);
  GQUI::Terminate();
  GFramework::Terminate();
}

TEST_F(ApplicationScenario, StartsAndStopsAreCounted) {
  GQUI::Init();
  // Two starts raise the use count to 2 but add a single share, so the first Terminate tears
  // nothing down.
  GQUI::Init();
  EXPECT_EQ(GQUI::GetUseCount(), 2u);
  EXPECT_EQ(Count(), 1) << "one share, however often started";
  GQUI::Terminate();
  ASSERT_NE(QCoreApplication::instance(), nullptr) << "nothing is torn down yet";
  EXPECT_NE(GQUIHelpHandler::GetListener(), nullptr);
  GQUI::Terminate();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(GQUIHelpHandler::GetListener(), nullptr);
  // A Terminate beyond the starts leaves the use count at 0.
  GQUI::Terminate();
  EXPECT_EQ(GQUI::GetUseCount(), 0u);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
}

TEST_F(ApplicationScenario, AnotherPlugInsSharedApplicationGetsAShareAndSurvives) {
  auto* foreign = new QApplication(gArgc, gArgv);
  QPointer<QApplication> alive(foreign);
  // Two shares mark the application as used by other plug-ins, so Init adds a third and Terminate
  // takes only that one away. The test deletes the application itself.
  GBQCSharedObject::AddRef(foreign, 2);
  GQUI::Init();
  EXPECT_EQ(QCoreApplication::instance(), foreign);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(GQUI::GetSharedApplication(), foreign);
  GQUI::Terminate();
  ASSERT_FALSE(alive.isNull());
  EXPECT_EQ(Count(), 2);
  delete foreign;
}

TEST_F(ApplicationScenario, TheHostsOwnApplicationIsUsedButNeverSharedOrDeleted) {
  // The host's application has no count property: Init uses it and sets its style sheet, but adds
  // no share and reports no shared application.
  auto host = std::make_unique<QApplication>(gArgc, gArgv);
  GQUI::Init();
  EXPECT_EQ(QCoreApplication::instance(), host.get());
  EXPECT_EQ(GQUI::GetSharedApplication(), nullptr);
  EXPECT_FALSE(host->property(GBQCSharedObject::kRefCountProperty).isValid()) << "no property added";
  EXPECT_FALSE(host->styleSheet().isEmpty()) << "the look is set on it";
  GQUI::Terminate();
  EXPECT_EQ(QCoreApplication::instance(), host.get());
  EXPECT_FALSE(host->property(GBQCSharedObject::kRefCountProperty).isValid());
}

TEST_F(ApplicationScenario, ASharedCoreApplicationIsReplacedByAWidgetApplication) {
  QPointer<QCoreApplication> core = new QCoreApplication(gArgc, gArgv);
  // A shared core application is deleted and replaced by a QApplication that keeps its 2 shares
  // plus Init's own, giving 3; after Terminate the 2 left belong to the other users, and releasing
  // them deletes the replacement.
  GBQCSharedObject::AddRef(core, 2);
  GQUI::Init();
  EXPECT_TRUE(core.isNull()) << "deleted";
  QApplication* replacement = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(replacement, nullptr);
  EXPECT_EQ(Count(), 3);
  GQUI::Terminate();
  ASSERT_EQ(QCoreApplication::instance(), replacement) << "the other users keep it";
  EXPECT_EQ(Count(), 2);
  GBQCSharedObject::Release(replacement, 2);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(ApplicationScenario, AnUnsharedCoreApplicationIsLeftAloneAndNoWidgetIsMade) {
  // An application without a share property is left as it is, so no QApplication exists: there is
  // no dialog parent, CenterOnCursorScreen must simply return and the sink stays silent.
  QCoreApplication core(gArgc, gArgv);
  GQUI::Init();
  EXPECT_EQ(QCoreApplication::instance(), &core);
  EXPECT_EQ(GQUI::GetSharedApplication(), nullptr);
  GQUI::SetHostWindowProvider(&HostWindow);
  EXPECT_EQ(GQUI::GetDialogParent(), nullptr) << "no wrapper without a QApplication";
  GQUI::CenterOnCursorScreen(nullptr);
  EXPECT_FALSE(GQUI::HasWidgetApplication());
  ExpectTheSinkAnswersSilently();
  GQUI::Terminate();
  EXPECT_EQ(QCoreApplication::instance(), &core);
  // Clears the provider set above.
  GQUI::SetHostWindowProvider(nullptr);
}

// A start failing at one step: nothing of it is left behind and the count stays 0.
struct FailingStepRow {
  const char* name;
  // The step number the start hook is called with when that step is about to run; a throw there
  // makes Init fail at that step.
  u32 mStep;
};

const std::vector<FailingStepRow> kFailingStepRows = {
    {"Framework", 1}, {"Application", 2}, {"LayoutDebugger", 3}, {"Look", 4},
    {"HoverHelp", 5}, {"Texts", 6},       {"UserMessage", 7},
};

// The hook lambda captures nothing, so the step to fail at is read from this global.
u32 gFailAt = 0;

class ApplicationScenarioFailingStart : public ApplicationScenario,
                                        public ::testing::WithParamInterface<FailingStepRow> {};

TEST_P(ApplicationScenarioFailingStart, UndoesWhatItDid) {
  gFailAt = GetParam().mStep;
  // Whatever step throws, Init must roll back everything done so far: no use count, no
  // application, no help listener, no framework use and the default sink.
  GQUI::SetStartHookForTesting([](u32 inStep) {
    if (inStep == gFailAt)
      throw std::runtime_error("planned failure");
  });
  EXPECT_THROW(GQUI::Init(), std::runtime_error);
  // Clears the hook so that nothing called later can trip it.
  GQUI::SetStartHookForTesting(nullptr);
  EXPECT_EQ(GQUI::GetUseCount(), 0u);
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(GQUI::GetSharedApplication(), nullptr);
  EXPECT_EQ(GQUIHelpHandler::GetListener(), nullptr);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
  EXPECT_TRUE(GUserMessage::IsDefaultInstance()) << "no sink installed";
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplicationScenarioFailingStart, ::testing::ValuesIn(kFailingStepRows),
                         testsupport::RowName());

TEST_F(ApplicationScenario, AFailedStartPutsTheHostApplicationsLookBack) {
  QApplication host(gArgc, gArgv);
  host.setStyleSheet(QStringLiteral("QWidget { margin: 1px; }"));
  // Failing at step 5, after the look step 4 has run, must restore the host's own style sheet and
  // the locale taken here.
  const QLocale locale = QLocale();
  GQUI::SetStartHookForTesting([](u32 inStep) {
    if (inStep == 5)
      throw std::runtime_error("planned failure");
  });
  EXPECT_THROW(GQUI::Init(), std::runtime_error);
  GQUI::SetStartHookForTesting(nullptr);
  EXPECT_EQ(host.styleSheet(), QStringLiteral("QWidget { margin: 1px; }"));
  EXPECT_EQ(QLocale(), locale);
  EXPECT_EQ(GFramework::GetUseCountForTesting(), 0);
}

// The preference's value against whether the toolkit's start installs the layout debugger, seen in the pixels.
struct DebuggerRow {
  const char* name;
  const char* mValue;
  bool mGuides;
};

const std::vector<DebuggerRow> kDebuggerRows = {
    {"ExactlyTrue", "true", true},
    {"UpperCase", "TRUE", false},
};

class ApplicationScenarioLayoutDebugger : public ApplicationScenario,
                                          public ::testing::WithParamInterface<DebuggerRow> {};

TEST_P(ApplicationScenarioLayoutDebugger, IsInstalledOnlyWhenThePreferenceIsTrue) {
  GFramework::Init();
  // The preference is set before Init, because the start reads it at its layout-debugger step.
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
  GPrefs::SetString(GPrefs::kDefaultLevel, GBuffer("General"), GBuffer("ShowQtLayoutDebugGuides"),
                    GString(GetParam().mValue));
  GQUI::Init();
  {
    QWidget window;
    window.resize(60, 40);
    window.show();
    const QImage image = window.grab().toImage();
    // A blue pixel at the window's corners is the outline the debugger draws around a visible
    // widget.
    EXPECT_EQ(image.pixel(0, 0) == qRgb(0, 0, 255), GetParam().mGuides);
    EXPECT_EQ(image.pixel(59, 39) == qRgb(0, 0, 255), GetParam().mGuides);
  }
  GQUI::Terminate();
  // Init made this application, so Terminate deletes it.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  GFramework::Terminate();
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplicationScenarioLayoutDebugger, ::testing::ValuesIn(kDebuggerRows),
                         testsupport::RowName());

TEST_F(ApplicationScenario, AModuleWhoseApplicationIsStillSharedStaysLoaded) {
  void* module = dlopen(QTUI_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // The module's entry points are looked up by name, and the test stops if either is absent.
  auto init = reinterpret_cast<bool (*)()>(dlsym(module, "ToolkitModuleInit"));
  auto terminate = reinterpret_cast<void (*)()>(dlsym(module, "ToolkitModuleTerminate"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(terminate, nullptr);
  ASSERT_TRUE(init());
  QPointer<QCoreApplication> application = QCoreApplication::instance();
  ASSERT_NE(qobject_cast<QApplication*>(application), nullptr);
  // This extra share keeps the application the module made alive after the module's terminate.
  GBQCSharedObject::AddRef(application, 1);  // another plug-in's share
  terminate();
  ASSERT_FALSE(application.isNull());
  EXPECT_EQ(Count(), 1);
  dlclose(module);  // the host unloads the plug-in

  // With RTLD_NOLOAD, dlopen returns a handle only if the module is still loaded, and that handle
  // must be closed again.
  void* still = dlopen(QTUI_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr) << "the module stays loaded";
  if (still != nullptr)
    dlclose(still);
  {
    QPushButton button;
    button.ensurePolished();  // through the module's notify
    // The attribute set during polish shows that the module's code still runs after the host's
    // dlclose.
    EXPECT_TRUE(button.testAttribute(Qt::WA_MacSmallSize));
  }
  GBQCSharedObject::Release(application, 1);  // the last user deletes it, with the module's code
  EXPECT_TRUE(application.isNull());
}

}  // namespace
