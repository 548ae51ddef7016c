// Modal alert panels, recorded: each one is answered at once with its default button.
#pragma once

#include <string>
#include <vector>

namespace cocoa {

constexpr int NSAlertDefaultReturn = 1;

struct AlertRecord {
  std::string mTitle;
  std::string mMessage;
  std::vector<std::string> mButtons;  // the default button first, then the alternate and the other one
};

// NSRunAlertPanel: shows the alert (records it) and returns NSAlertDefaultReturn. A null default button is "OK";
// a null alternate or other button is left out.
int RunAlertPanel(const std::string& inTitle, const std::string& inMessage, const char* inDefaultButton = nullptr,
                  const char* inAlternateButton = nullptr, const char* inOtherButton = nullptr);

// Every alert since the last clear, in order.
std::vector<AlertRecord> GetAlerts();
void ClearAlertsForTesting();

}  // namespace cocoa
