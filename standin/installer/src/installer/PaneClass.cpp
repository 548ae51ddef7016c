// The registry of pane classes.
#include "installer/PaneClass.h"

#include <map>
#include <mutex>

namespace installer {
namespace {

std::mutex sMutex;

std::map<std::string, PaneFactory>& Classes() {
  // Allocated on first use and never destroyed, so registrations whose destructors run at exit
  // still find the map.
  static auto* sClasses = new std::map<std::string, PaneFactory>;
  return *sClasses;
}

}  // namespace

PaneClassRegistration::PaneClassRegistration(const char* inName, PaneFactory inFactory) : mName(inName) {
  std::lock_guard<std::mutex> lock(sMutex);
  // A second registration of a taken name is not registered, and its destructor leaves the first
  // one's entry alone.
  mRegistered = Classes().emplace(mName, inFactory).second;
}

PaneClassRegistration::~PaneClassRegistration() {
  if (!mRegistered)
    return;
  std::lock_guard<std::mutex> lock(sMutex);
  Classes().erase(mName);
}

bool IsPaneClassRegistered(const std::string& inName) {
  std::lock_guard<std::mutex> lock(sMutex);
  return Classes().count(inName) != 0;
}

InstallerPane* CreatePane(const std::string& inName, InstallerSection* inSection) {
  PaneFactory factory = nullptr;
  {
    std::lock_guard<std::mutex> lock(sMutex);
    const auto found = Classes().find(inName);
    if (found == Classes().end())
      return nullptr;
    factory = found->second;
  }
  // The factory runs outside the lock, so it may itself use the registry.
  return factory(inSection);
}

}  // namespace installer
