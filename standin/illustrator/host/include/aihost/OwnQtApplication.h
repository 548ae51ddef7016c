// A Qt application object of the host's own, for as long as this object lives.
#pragma once

#include <memory>

#include <QByteArray>
#include <QtGlobal>

namespace aihost {

// Makes an Application (QGuiApplication or QApplication) with the one argument "aihost", which it keeps alive as
// Qt requires. With no display and no platform chosen, Qt runs offscreen. There may be one Qt application at a
// time: make this only when QCoreApplication::instance() is null.
template <class Application>
class OwnQtApplication {
public:
  OwnQtApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    mApplication = std::make_unique<Application>(mArgc, mArgv);
  }
  OwnQtApplication(const OwnQtApplication&) = delete;
  OwnQtApplication& operator=(const OwnQtApplication&) = delete;

private:
  int mArgc = 1;
  char mName[7] = "aihost";
  char* mArgv[2] = {mName, nullptr};
  std::unique_ptr<Application> mApplication;
};

}  // namespace aihost
