// The defaults of an Installer pane.
#include "installer/InstallerPane.h"

namespace installer {

InstallerPane::~InstallerPane() = default;

std::string InstallerPane::title() { return std::string(); }

void InstallerPane::didEnterPane(InstallerSectionDirection inDirection) {}

bool InstallerPane::shouldExitPane(InstallerSectionDirection inDirection) { return true; }

}  // namespace installer
