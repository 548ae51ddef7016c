// The menu items that plug-ins added, with how each is enabled and its command key.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "illustrator/HostTypes.h"

namespace aihost {

// The arguments of an automatic update, as given.
struct MenuAutoUpdate {
  std::int32_t mAction = 0;
  std::int32_t mIfArtworkHas = 0;
  std::int32_t mIfArtworkLacks = 0;
  std::int32_t mIfSelectionHas = 0;
  std::int32_t mIfSelectionLacks = 0;
  std::int32_t mIfTrue = 0;
  std::int32_t mIfFalse = 0;
};

struct MenuCommandKey {
  std::int16_t mCharacter = 0;
  std::int16_t mModifiers = 0;
};

// One item as the plug-in added it; the text is UTF-8.
struct MenuItemRecord {
  AIMenuItemHandle mHandle = nullptr;
  SPPluginRef mPlugin = nullptr;
  std::string mName;
  std::string mGroup;
  std::string mText;
  std::int32_t mOptions = 0;
  std::optional<MenuAutoUpdate> mAutoUpdate;
  std::optional<MenuCommandKey> mCommandKey;
};

// The items in the order they were added; a record and its handle stay valid until its plug-in's items are
// removed. Main thread only.
class HostMenu {
public:
  // Adds an item and gives it its handle.
  AIMenuItemHandle Add(MenuItemRecord inItem);
  // The item of a handle, or null for one the menu did not hand out.
  MenuItemRecord* Find(AIMenuItemHandle inHandle);
  const MenuItemRecord* Find(AIMenuItemHandle inHandle) const;
  // The first item with that text, or null.
  const MenuItemRecord* FindByText(const std::string& inText) const;
  std::vector<const MenuItemRecord*> Items() const;
  // Forgets the items of one plug-in (when it is unloaded).
  void RemovePluginItems(SPPluginRef inPlugin);

  // An item without automatic updating is enabled; with it, it is enabled while every condition of its update
  // holds: no artwork condition, and the must-be-true and must-be-false masks met for "a document is open"
  // (kIfOpenDocument); a mask bit this host does not know names a condition that does not hold.
  static bool IsEnabled(const MenuItemRecord& inItem, bool inDocumentOpen);

private:
  std::vector<std::unique_ptr<MenuItemRecord>> mItems;
};

}  // namespace aihost
