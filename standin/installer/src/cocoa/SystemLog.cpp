// The recorded system log.
#include "cocoa/SystemLog.h"

#include <mutex>

namespace cocoa {
namespace {

std::mutex gMutex;
std::vector<std::string> gMessages;

}  // namespace

void NSLog(const std::string& inMessage) {
  std::lock_guard<std::mutex> lock(gMutex);
  gMessages.push_back(inMessage);
}

std::vector<std::string> GetLogMessages() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gMessages;
}

void ClearLogForTesting() {
  std::lock_guard<std::mutex> lock(gMutex);
  gMessages.clear();
}

}  // namespace cocoa
