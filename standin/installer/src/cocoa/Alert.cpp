// The recorded alert panels.
#include "cocoa/Alert.h"

#include <mutex>

namespace cocoa {
namespace {

// Guards sAlerts, which keeps alerts in the order they were run.
std::mutex sMutex;
std::vector<AlertRecord> sAlerts;

}  // namespace

int RunAlertPanel(const std::string& inTitle, const std::string& inMessage, const char* inDefaultButton,
                  const char* inAlternateButton, const char* inOtherButton) {
  // A null default button becomes "OK". Null alternate or other buttons are left out, so with a
  // null alternate the other button comes second.
  AlertRecord alert{inTitle, inMessage, {inDefaultButton != nullptr ? inDefaultButton : "OK"}};
  if (inAlternateButton != nullptr)
    alert.mButtons.push_back(inAlternateButton);
  if (inOtherButton != nullptr)
    alert.mButtons.push_back(inOtherButton);
  std::lock_guard<std::mutex> lock(sMutex);
  sAlerts.push_back(alert);
  // No panel is shown, and the default button always counts as pressed.
  return NSAlertDefaultReturn;
}

std::vector<AlertRecord> GetAlerts() {
  std::lock_guard<std::mutex> lock(sMutex);
  // Returns a copy, so the caller reads it without the lock.
  return sAlerts;
}

void ClearAlertsForTesting() {
  std::lock_guard<std::mutex> lock(sMutex);
  sAlerts.clear();
}

}  // namespace cocoa
