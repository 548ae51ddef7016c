// The menu items of the plug-ins.
#include "aihost/HostMenu.h"

#include <algorithm>
#include <utility>

#include "illustrator/AIMenuSuite.h"

namespace aihost {

// The handle is the address of the heap record, which stays put as the vector grows because each
// item is held by unique_ptr; it is no longer found once the item is removed.
AIMenuItemHandle HostMenu::Add(MenuItemRecord inItem) {
  auto& item = mItems.emplace_back(std::make_unique<MenuItemRecord>(std::move(inItem)));
  item->mHandle = reinterpret_cast<AIMenuItemHandle>(item.get());
  return item->mHandle;
}

// A linear search by handle; an unknown or removed handle gives null.
MenuItemRecord* HostMenu::Find(AIMenuItemHandle inHandle) {
  for (const auto& item : mItems) {
    if (item->mHandle == inHandle)
      return item.get();
  }
  return nullptr;
}

const MenuItemRecord* HostMenu::Find(AIMenuItemHandle inHandle) const {
  // The const overload runs the same search as the non-const Find.
  return const_cast<HostMenu*>(this)->Find(inHandle);
}

// Returns the first item whose text matches exactly, or null.
const MenuItemRecord* HostMenu::FindByText(const std::string& inText) const {
  for (const auto& item : mItems) {
    if (item->mText == inText)
      return item.get();
  }
  return nullptr;
}

std::vector<const MenuItemRecord*> HostMenu::Items() const {
  std::vector<const MenuItemRecord*> items;
  for (const auto& item : mItems)
    items.push_back(item.get());
  return items;
}

// Removes every item of the plug-in; Find then gives null for their handles.
void HostMenu::RemovePluginItems(SPPluginRef inPlugin) {
  mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
                              [inPlugin](const auto& inItem) { return inItem->mPlugin == inPlugin; }),
               mItems.end());
}

// An item without auto-update is always enabled. Any artwork or selection condition disables it,
// and of the remaining bits only kIfOpenDocument is evaluated; for example, mIfTrue set to
// kIfOpenDocument with no document open gives false.
bool HostMenu::IsEnabled(const MenuItemRecord& inItem, bool inDocumentOpen) {
  if (!inItem.mAutoUpdate)
    return true;
  const MenuAutoUpdate& update = *inItem.mAutoUpdate;
  if (update.mIfArtworkHas != 0 || update.mIfArtworkLacks != 0 || update.mIfSelectionHas != 0 ||
      update.mIfSelectionLacks != 0)
    return false;
  // Conditions this host does not know do not hold: a must-be-true bit of theirs fails, a must-be-false one is met.
  if ((update.mIfTrue & ~kIfOpenDocument) != 0)
    return false;
  if ((update.mIfTrue & kIfOpenDocument) != 0 && !inDocumentOpen)
    return false;
  if ((update.mIfFalse & kIfOpenDocument) != 0 && inDocumentOpen)
    return false;
  return true;
}

}  // namespace aihost
