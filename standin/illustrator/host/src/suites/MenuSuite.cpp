// "AI Menu Suite": the plug-ins' menu items.
#include "SuiteTables.h"

#include "HostCall.h"
#include "aihost/UnicodeText.h"

namespace aihost {

namespace {

// A handle the menu does not know fails the calling operation with kBadParameterErr.
MenuItemRecord& FindItem(IllustratorHost& ioHost, AIMenuItemHandle inItem) {
  MenuItemRecord* item = ioHost.Menu().Find(inItem);
  if (item == nullptr)
    throw HostFailure(kBadParameterErr, "not a menu item of this host");
  return *item;
}

ASErr AddMenuItem(SPPluginRef inPlugin, const char* inItemName, const AIMenuItemData* inData, std::int32_t inOptions,
                  AIMenuItemHandle* outItem) {
  return HostCall(kAIMenuSuite, 1, [&](IllustratorHost& host) {
    *Required(outItem, "the item") = nullptr;
    // The plug-in is checked first, then the item name, the data, the group name and the item
    // text, and the first that fails is the one reported.
    if (!host.IsPlugin(inPlugin))
      throw HostFailure(kBadParameterErr, "AddMenuItem: not a plug-in of this host");
    Required(inItemName, "the item name");
    // The inner Required makes sure the data exists before its group name is read.
    Required(Required(inData, "the item data")->mGroupName, "the group name");
    const std::u16string* text = host.Objects().FindString(inData->mItemText);
    if (text == nullptr)
      throw HostFailure(kBadParameterErr, "AddMenuItem: the item text is not a live string of this host");
    MenuItemRecord item;
    item.mPlugin = inPlugin;
    item.mName = inItemName;
    item.mGroup = inData->mGroupName;
    // The item text is converted to UTF-8 when the item is added, so later changes to the host
    // string do not reach the item.
    item.mText = EncodeUTF8(*text);
    item.mOptions = inOptions;
    *outItem = host.Menu().Add(std::move(item));
    return kNoErr;
  });
}

ASErr UpdateMenuItemAutomatically(AIMenuItemHandle inItem, std::int32_t inAction, std::int32_t inIfArtworkHas,
                                  std::int32_t inIfArtworkLacks, std::int32_t inIfSelectionHas,
                                  std::int32_t inIfSelectionLacks, std::int32_t inIfTrue, std::int32_t inIfFalse) {
  return HostCall(kAIMenuSuite, 10, [&](IllustratorHost& host) {
    MenuItemRecord& item = FindItem(host, inItem);
    // The item is looked up before the action is checked, so an unknown handle is reported first.
    if (inAction != kAutoEnableMenuItemAction)
      throw HostFailure(kBadParameterErr, "UpdateMenuItemAutomatically: unknown action " + std::to_string(inAction));
    // The six condition values are stored as given, with no check that they make sense.
    item.mAutoUpdate = MenuAutoUpdate{inAction,           inIfArtworkHas, inIfArtworkLacks, inIfSelectionHas,
                                      inIfSelectionLacks, inIfTrue,       inIfFalse};
    return kNoErr;
  });
}

ASErr SetItemCommandKey(AIMenuItemHandle inItem, std::int16_t inCharacter, std::int16_t inModifiers) {
  return HostCall(kAIMenuSuite, 28, [&](IllustratorHost& host) {
    // A second call replaces the item's earlier command key.
    FindItem(host, inItem).mCommandKey = MenuCommandKey{inCharacter, inModifiers};
    return kNoErr;
  });
}

}  // namespace

const AIMenuSuite& MenuSuiteTable() {
  static const AIMenuSuite table = [] {
    // The reserved ranges keep AddMenuItem at slot 1, UpdateMenuItemAutomatically at 10 and
    // SetItemCommandKey at 28, the numbers their HostCalls use.
    AIMenuSuite suite{};
    suite.AddMenuItem = &AddMenuItem;
    Reserve(suite.Reserved2To9);
    suite.UpdateMenuItemAutomatically = &UpdateMenuItemAutomatically;
    Reserve(suite.Reserved11To27);
    suite.SetItemCommandKey = &SetItemCommandKey;
    return suite;
  }();
  return table;
}

}  // namespace aihost
