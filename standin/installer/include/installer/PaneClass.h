// The pane classes of the loaded plug-ins, by name: a plug-in registers each of its classes when it is loaded
// and removes it when it is unloaded, and the Installer makes panes by the class names its bundle names.
#pragma once

#include <string>

#include "installer/InstallerPane.h"

namespace installer {

// Makes a new pane in inSection, or returns null when it cannot; never throws.
using PaneFactory = InstallerPane* (*)(InstallerSection* inSection) noexcept;

// Registers a class for the object's lifetime: a static object of the plug-in, made when the plug-in is loaded.
// A second registration of a name already registered is ignored (and removes nothing when it ends).
class PaneClassRegistration {
public:
  PaneClassRegistration(const char* inName, PaneFactory inFactory);
  ~PaneClassRegistration();
  PaneClassRegistration(const PaneClassRegistration&) = delete;
  PaneClassRegistration& operator=(const PaneClassRegistration&) = delete;

private:
  std::string mName;
  bool mRegistered;
};

// Whether a class of that name is registered.
bool IsPaneClassRegistered(const std::string& inName);
// A new pane of the class inName (the caller deletes it); null when no such class is registered or its factory
// made none.
InstallerPane* CreatePane(const std::string& inName, InstallerSection* inSection);

}  // namespace installer
