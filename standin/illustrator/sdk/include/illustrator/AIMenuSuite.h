// "AI Menu Suite" version 1011: the menu items that plug-ins add to the host's menus.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIMenuSuite[] = "AI Menu Suite";
constexpr std::int32_t kAIMenuSuiteVersion = 1011;

// Where a new item goes and what it shows. The host copies both; the caller keeps its string.
struct AIMenuItemData {
  const char* mGroupName;        // a menu group of the host, such as "Save For"
  AIUnicodeStringRef mItemText;  // the text the user sees
};

// The one automatic update action: enable the item while its conditions hold, disable it otherwise.
constexpr std::int32_t kAutoEnableMenuItemAction = 1;
// The one condition bit this host knows: a document is open. A set bit of the must-be-true mask that the host
// does not know counts as a condition that does not hold; so does any non-zero artwork condition.
constexpr std::int32_t kIfOpenDocument = 0x40;

// Operations:
//   1 AddMenuItem(plug-in, item name, data, options, out item): adds an item for the plug-in; kBadParameterErr for
//     an unknown plug-in, a missing name, group or text. Items are enabled until told otherwise.
//  10 UpdateMenuItemAutomatically(item, action, four artwork conditions, must-be-true mask, must-be-false mask):
//     the host enables or disables the item itself from then on; kBadParameterErr for an unknown item or action.
//  28 SetItemCommandKey(item, character, modifier mask): the item's keyboard shortcut.
struct AIMenuSuite {
  ASErr (*AddMenuItem)(SPPluginRef inPlugin, const char* inItemName, const AIMenuItemData* inData,
                       std::int32_t inOptions, AIMenuItemHandle* outItem);
  AIReservedOperation Reserved2To9[8];
  ASErr (*UpdateMenuItemAutomatically)(AIMenuItemHandle inItem, std::int32_t inAction, std::int32_t inIfArtworkHas,
                                       std::int32_t inIfArtworkLacks, std::int32_t inIfSelectionHas,
                                       std::int32_t inIfSelectionLacks, std::int32_t inIfTrue, std::int32_t inIfFalse);
  AIReservedOperation Reserved11To27[17];
  ASErr (*SetItemCommandKey)(AIMenuItemHandle inItem, std::int16_t inCharacter, std::int16_t inModifiers);
};
AI_SUITE_OPERATION(AIMenuSuite, AddMenuItem, 1);
AI_SUITE_OPERATION(AIMenuSuite, UpdateMenuItemAutomatically, 10);
AI_SUITE_OPERATION(AIMenuSuite, SetItemCommandKey, 28);
