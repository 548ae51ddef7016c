// GCSPUUserMessage: the plug-in's user-message sink, which shows information, errors and warnings in Qt message
// boxes.
#include "plugin/GCSPUUserMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "core/GString.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"

namespace {

// A message box needs widgets: over a QCoreApplication, or without any application, it would end the host.
bool CanShowBoxes() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The box's title and text in Qt's form (LF line ends).
struct BoxTexts {
  BoxTexts(const GString& inTitle, const GString& inText) {
    GQUIString::FromGString(mTitle, inTitle);
    GQUIString::FromGString(mText, inText);
  }
  QString mTitle;
  QString mText;
};

}  // namespace

GCSPUUserMessage::~GCSPUUserMessage() = default;

void GCSPUUserMessage::ShowInformation(const GString& inTitle, const GString& inText) {
  if (!CanShowBoxes())
    return GUserMessage::ShowInformation(inTitle, inText);
  const BoxTexts texts(inTitle, inText);
  QMessageBox::information(GQUI::GetDialogParent(false), texts.mTitle, texts.mText, QMessageBox::Ok,
                           QMessageBox::NoButton);
}

void GCSPUUserMessage::ShowError(const GString& inTitle, const GString& inText) {
  if (!CanShowBoxes())
    return GUserMessage::ShowError(inTitle, inText);
  const BoxTexts texts(inTitle, inText);
  QMessageBox::critical(GQUI::GetDialogParent(false), texts.mTitle, texts.mText, QMessageBox::Ok,
                        QMessageBox::NoButton);
}

bool GCSPUUserMessage::ShowWarning(const GString& inTitle, const GString& inText) {
  if (!CanShowBoxes())
    return GUserMessage::ShowWarning(inTitle, inText);
  const BoxTexts texts(inTitle, inText);
  const QMessageBox::StandardButton answer =
      QMessageBox::warning(GQUI::GetDialogParent(false), texts.mTitle, texts.mText,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
  return answer != QMessageBox::Ok;
}
