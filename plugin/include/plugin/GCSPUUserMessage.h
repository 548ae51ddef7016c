// GCSPUUserMessage: the plug-in's user-message sink, which shows information, errors and warnings in Qt message
// boxes.
#pragma once

#include "core/GUserMessage.h"

// Information, error and warning boxes (QMessageBox) parented on the toolkit's dialog parent (none when there is
// none), modal, without a default button of their own; title and text reach Qt with every CR LF and lone CR made
// LF. Every other operation is the silent base's. A message box needs a QApplication: without one (no
// application, or only a QCoreApplication) the three operations answer as the base does and show nothing. Main
// thread only; the boxes run a nested event loop.
class GCSPUUserMessage : public GUserMessage {
public:
  GCSPUUserMessage() = default;
  ~GCSPUUserMessage() override;

  // An information box with an OK button.
  void ShowInformation(const GString& inTitle, const GString& inText) override;
  // An error box with an OK button.
  void ShowError(const GString& inTitle, const GString& inText) override;
  // A warning box with OK and Cancel; true unless the user answered OK (true without a QApplication).
  bool ShowWarning(const GString& inTitle, const GString& inText) override;
};
