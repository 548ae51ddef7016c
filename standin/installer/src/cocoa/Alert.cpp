// The recorded alert panels.
#include "cocoa/Alert.h"

#include <mutex>

namespace cocoa {
namespace {

std::mutex gMutex;
std::vector<AlertRecord> gAlerts;

}  // namespace

int RunAlertPanel(const std::string& inTitle, const std::string& inMessage, const char* inDefaultButton,
                  const char* inAlternateButton, const char* inOtherButton) {
  AlertRecord alert{inTitle, inMessage, {inDefaultButton != nullptr ? inDefaultButton : "OK"}};
  if (inAlternateButton != nullptr)
    alert.mButtons.push_back(inAlternateButton);
  if (inOtherButton != nullptr)
    alert.mButtons.push_back(inOtherButton);
  std::lock_guard<std::mutex> lock(gMutex);
  gAlerts.push_back(alert);
  return NSAlertDefaultReturn;
}

std::vector<AlertRecord> GetAlerts() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gAlerts;
}

void ClearAlertsForTesting() {
  std::lock_guard<std::mutex> lock(gMutex);
  gAlerts.clear();
}

}  // namespace cocoa
