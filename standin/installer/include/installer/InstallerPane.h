// A page of the Installer that a plug-in supplies: its title, its views, and the calls when it is entered and
// left.
#pragma once

#include <string>

#include "cocoa/View.h"
#include "installer/InstallerSection.h"

namespace installer {

enum InstallerSectionDirection {
  InstallerDirectionForward,
  InstallerDirectionBackward,
  InstallerDirectionUndefined,
};

// The Installer makes a pane through its class (installer/PaneClass.h) and calls title when it builds the
// page, didEnterPane: each time the page is shown and shouldExitPane: when the user leaves it; the controls'
// actions run while it is shown. A pane builds its views into its content view when it is made. Used on the
// main thread; the Installer deletes the pane before it unloads the plug-in.
class InstallerPane {
public:
  explicit InstallerPane(InstallerSection* inSection) : mSection(inSection) {}
  virtual ~InstallerPane();
  InstallerPane(const InstallerPane&) = delete;
  InstallerPane& operator=(const InstallerPane&) = delete;

  // section: the section the pane belongs to.
  InstallerSection* section() const { return mSection; }
  // contentView: the page's views.
  cocoa::View& contentView() { return mContentView; }

  // title: the page's title; empty by default.
  virtual std::string title();
  // didEnterPane: the page is shown, coming in inDirection.
  virtual void didEnterPane(InstallerSectionDirection inDirection);
  // shouldExitPane: whether the user may leave the page in inDirection; yes by default.
  virtual bool shouldExitPane(InstallerSectionDirection inDirection);

private:
  InstallerSection* mSection;
  cocoa::View mContentView;
};

}  // namespace installer
