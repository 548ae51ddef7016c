// A view of a pane's page: its subviews, which it owns, and its tool tip.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cocoa {

// The page's views form a tree that the pane builds once; the Installer (and a window that shows them) finds
// the controls in it by their kind. Used on the main thread only.
class View {
public:
  View() = default;
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Adds inView as the last subview and returns it; the view owns it from now on.
  template <class T>
  T* AddSubview(std::unique_ptr<T> inView) {
    T* added = inView.get();
    mSubviews.push_back(std::move(inView));
    return added;
  }
  const std::vector<std::unique_ptr<View>>& GetSubviews() const { return mSubviews; }
  // The first view of kind T in the tree below this one (depth first, in order); null when there is none.
  template <class T>
  T* FindSubview() const {
    for (const auto& view : mSubviews) {
      if (auto* found = dynamic_cast<T*>(view.get()))
        return found;
      if (auto* found = view->FindSubview<T>())
        return found;
    }
    return nullptr;
  }

  // setToolTip: / toolTip.
  void SetToolTip(const std::string& inToolTip) { mToolTip = inToolTip; }
  const std::string& GetToolTip() const { return mToolTip; }

private:
  std::vector<std::unique_ptr<View>> mSubviews;
  std::string mToolTip;
};

}  // namespace cocoa
