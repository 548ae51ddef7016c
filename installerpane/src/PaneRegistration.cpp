// The pane class of the Hostfinder bundle, registered with the Installer while the bundle is loaded.
#include "installer/PaneClass.h"
#include "installerpane/RezediverarAZ2021.h"

namespace {

// The class's factory: a new pane, or null when one cannot be made; nothing is thrown into the Installer.
installer::InstallerPane* MakeRezediverarAZ2021(installer::InstallerSection* inSection) noexcept {
  try {
    return new RezediverarAZ2021(inSection);
  } catch (...) {
    return nullptr;
  }
}

const installer::PaneClassRegistration kRezediverarAZ2021Class(RezediverarAZ2021::kClassName, &MakeRezediverarAZ2021);

}  // namespace
