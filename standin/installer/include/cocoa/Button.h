// A push button: its title, and its action when it is clicked.
#pragma once

#include <string>

#include "cocoa/Control.h"

namespace cocoa {

class Button : public Control {
public:
  ~Button() override;

  void SetTitle(const std::string& inTitle) { mTitle = inTitle; }
  const std::string& GetTitle() const { return mTitle; }
  // performClick: sends the action.
  void PerformClick() const { SendAction(); }

private:
  std::string mTitle;
};

}  // namespace cocoa
