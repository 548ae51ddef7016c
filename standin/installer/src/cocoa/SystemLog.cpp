// The recorded system log.
#include "cocoa/SystemLog.h"

#include <mutex>

namespace cocoa {
namespace {

std::mutex sMutex;
std::vector<std::string> sMessages;

}  // namespace

void NSLog(const std::string& inMessage) {
  std::lock_guard<std::mutex> lock(sMutex);
  // Messages are kept in call order until ClearLogForTesting; GetLogMessages hands out a copy
  // taken under the lock.
  sMessages.push_back(inMessage);
}

std::vector<std::string> GetLogMessages() {
  std::lock_guard<std::mutex> lock(sMutex);
  return sMessages;
}

void ClearLogForTesting() {
  std::lock_guard<std::mutex> lock(sMutex);
  sMessages.clear();
}

}  // namespace cocoa
