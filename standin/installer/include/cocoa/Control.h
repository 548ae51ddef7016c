// A control: a view that sends its action when the user works it.
#pragma once

#include <functional>
#include <utility>

#include "cocoa/View.h"

namespace cocoa {

// The action stands for the control's target and selector; the pane sets it when it builds its page.
class Control : public View {
public:
  ~Control() override;

  void SetAction(std::function<void()> inAction) { mAction = std::move(inAction); }
  // sendAction:to: calls the action; nothing happens without one.
  void SendAction() const;

private:
  std::function<void()> mAction;
};

}  // namespace cocoa
