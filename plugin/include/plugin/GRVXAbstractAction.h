// GRVXAbstractAction: the base of the plug-in's actions: enabled flag, menu text and title.
#pragma once

#include "core/GString.h"

// An action the user can start: whether it is enabled (true after construction), its menu text and its title.
// Subclasses say what running it does and what went wrong last. One thread.
class GRVXAbstractAction {
public:
  GRVXAbstractAction();
  virtual ~GRVXAbstractAction();
  GRVXAbstractAction(const GRVXAbstractAction&) = delete;
  GRVXAbstractAction& operator=(const GRVXAbstractAction&) = delete;

  // The text of the last failure.
  virtual const GString& GetLastError() const = 0;
  // Runs the action; true when it succeeded.
  virtual bool Execute() = 0;

  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }
  const GString& GetMenuText() const { return mMenuText; }
  const GString& GetTitle() const { return mTitle; }

protected:
  bool mEnabled;
  GString mMenuText;
  GString mTitle;
};
