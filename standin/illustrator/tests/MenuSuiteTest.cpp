// Tests of the menu suite: what an item records, and when it is enabled.
#include "aihost/HostMenu.h"

#include <gtest/gtest.h>

#include "illustrator/AIUnicodeString.h"
#include "support/HostTesting.h"

namespace aihost {
namespace {

// Answers every message with kNoErr, so the host has a registered plug-in to own the items without
// any plug-in behaviour getting in the way.
ASErr SilentPlugin(const char*, const char*, void*) { return kNoErr; }

// Members are initialised in declaration order, so mHost must stay first: the plug-in and both
// suites are taken from it. Each test gets a fresh host with no menu items.
class MenuSuiteTest : public ::testing::Test {
protected:
  IllustratorHost mHost;
  SPPluginRef mPlugin = mHost.AddPlugin("Tested", &SilentPlugin);
  // Versions 1011 and 1009 are the suite versions requested from the host; the test helper returns
  // the suite by reference.
  const AIMenuSuite& mMenu = testing::AcquireSuite<AIMenuSuite>(mHost, kAIMenuSuite, 1011);
  const AIUnicodeStringSuite& mUnicode =
      testing::AcquireSuite<AIUnicodeStringSuite>(mHost, kAIUnicodeStringSuite, 1009);

  // Registers one item for mPlugin under group "Save For" and a fixed item name, with its text
  // passed through the Unicode string suite. A failed add is reported through EXPECT without
  // stopping the test, and then the null handle is returned.
  AIMenuItemHandle AddItem(const std::string& inText) {
    const ai::UnicodeString text(mUnicode, inText);
    const AIMenuItemData data{"Save For", text.Get()};
    AIMenuItemHandle item = nullptr;
    EXPECT_EQ(mMenu.AddMenuItem(mPlugin, "SaveAsVouchwellPDF", &data, 0, &item), kNoErr);
    return item;
  }
};

TEST_F(MenuSuiteTest, ItemRecordsWhatThePluginGave) {
  const AIMenuItemHandle item = AddItem("Export to Sendricor\xE2\x80\xA6");
  // kAutoEnableMenuItemAction with kIfOpenDocument as the must-be-true condition; the record below
  // shows these stored as action 1 and mIfTrue 0x40.
  EXPECT_EQ(mMenu.UpdateMenuItemAutomatically(item, kAutoEnableMenuItemAction, 0, 0, 0, 0, kIfOpenDocument, 0), kNoErr);
  EXPECT_EQ(mMenu.SetItemCommandKey(item, 'E', 6), kNoErr);

  // ASSERT, not EXPECT, so that Items()[0] is never read from an empty list.
  ASSERT_EQ(mHost.Menu().Items().size(), 1u);
  const MenuItemRecord& record = *mHost.Menu().Items()[0];
  EXPECT_EQ(record.mHandle, item);
  EXPECT_EQ(record.mPlugin, mPlugin);
  EXPECT_EQ(record.mName, "SaveAsVouchwellPDF");
  EXPECT_EQ(record.mGroup, "Save For");
  EXPECT_EQ(record.mText, "Export to Sendricor\xE2\x80\xA6");
  EXPECT_EQ(record.mOptions, 0);
  // ASSERT because the next lines dereference mAutoUpdate; the same holds for mCommandKey below.
  ASSERT_TRUE(record.mAutoUpdate);
  EXPECT_EQ(record.mAutoUpdate->mAction, 1);
  EXPECT_EQ(record.mAutoUpdate->mIfTrue, 0x40);
  EXPECT_EQ(record.mAutoUpdate->mIfFalse, 0);
  ASSERT_TRUE(record.mCommandKey);
  EXPECT_EQ(record.mCommandKey->mCharacter, 'E');
  EXPECT_EQ(record.mCommandKey->mModifiers, 6);
  // Compared by address: FindByText must hand back the stored record itself, and the text must
  // match byte for byte, including its non-ASCII bytes.
  EXPECT_EQ(mHost.Menu().FindByText("Export to Sendricor\xE2\x80\xA6"), &record);
}

TEST_F(MenuSuiteTest, RefusesUnknownPluginsItemsAndActions) {
  const ai::UnicodeString text(mUnicode, "x");
  const AIMenuItemData data{"Save For", text.Get()};
  const AIMenuItemData noGroup{nullptr, text.Get()};
  AIMenuItemHandle item = nullptr;
  // The host's own address was never registered as a plug-in. The next two calls fail on a null
  // item name and on a null group.
  EXPECT_EQ(mMenu.AddMenuItem(reinterpret_cast<SPPluginRef>(&mHost), "Name", &data, 0, &item), kBadParameterErr);
  EXPECT_EQ(mMenu.AddMenuItem(mPlugin, nullptr, &data, 0, &item), kBadParameterErr);
  EXPECT_EQ(mMenu.AddMenuItem(mPlugin, "Name", &noGroup, 0, &item), kBadParameterErr);
  // None of the three refusals may write a handle.
  EXPECT_EQ(item, nullptr);
  const auto forged = reinterpret_cast<AIMenuItemHandle>(&mHost);
  // A forged handle is refused by both the update call and the command key call, before either
  // looks at its other arguments.
  EXPECT_EQ(mMenu.UpdateMenuItemAutomatically(forged, 1, 0, 0, 0, 0, 0x40, 0), kBadParameterErr);
  EXPECT_EQ(mMenu.SetItemCommandKey(forged, 'E', 6), kBadParameterErr);
  const AIMenuItemHandle real = AddItem("y");
  // Action 2 is refused while action 1 is accepted elsewhere. The refusal leaves the item with no
  // automatic update, so it stays enabled as in the NoAutomaticUpdate row.
  EXPECT_EQ(mMenu.UpdateMenuItemAutomatically(real, 2, 0, 0, 0, 0, 0x40, 0), kBadParameterErr);
  EXPECT_TRUE(mHost.IsMenuItemEnabled(real));
}

// The three integers go to UpdateMenuItemAutomatically only when mAutoUpdate is set. The two bools
// are the expected enabled state with and without an open document.
struct Enabling {
  const char* mName;
  bool mAutoUpdate;
  std::int32_t mIfArtworkHas;
  std::int32_t mIfTrue;
  std::int32_t mIfFalse;
  bool mWithDocument;
  bool mWithoutDocument;
};

class MenuEnabling : public MenuSuiteTest, public ::testing::WithParamInterface<Enabling> {};

// Checks the state before opening, while open and after closing. Closing must bring back the
// no-document result, so the state has to follow the document both ways.
TEST_P(MenuEnabling, FollowsTheOpenDocument) {
  const Enabling& row = GetParam();
  const AIMenuItemHandle item = AddItem("Item");
  if (row.mAutoUpdate) {
    ASSERT_EQ(mMenu.UpdateMenuItemAutomatically(item, 1, row.mIfArtworkHas, 0, 0, 0, row.mIfTrue, row.mIfFalse),
              kNoErr);
  }
  EXPECT_EQ(mHost.IsMenuItemEnabled(item), row.mWithoutDocument);
  mHost.OpenDocument(testing::SampleDocumentPath());
  EXPECT_EQ(mHost.IsMenuItemEnabled(item), row.mWithDocument);
  mHost.CloseDocument();
  EXPECT_EQ(mHost.IsMenuItemEnabled(item), row.mWithoutDocument);
}

// For example, 0x41 adds an unrecognised must-be-true bit to 0x40, so the item is disabled even
// with a document. An unrecognised must-be-false bit 0x2 does not disable it. The 0x8 artwork
// condition keeps the item disabled in both states. The lambda turns mName into each case's test
// name.
INSTANTIATE_TEST_SUITE_P(Conditions, MenuEnabling,
                         ::testing::Values(Enabling{"NoAutomaticUpdate", false, 0, 0, 0, true, true},
                                           Enabling{"WhileADocumentIsOpen", true, 0, 0x40, 0, true, false},
                                           Enabling{"WhileNoDocumentIsOpen", true, 0, 0, 0x40, false, true},
                                           Enabling{"NoCondition", true, 0, 0, 0, true, true},
                                           Enabling{"UnknownMustBeTrueBit", true, 0, 0x41, 0, false, false},
                                           Enabling{"UnknownMustBeFalseBit", true, 0, 0x40, 0x2, true, false},
                                           Enabling{"ArtworkCondition", true, 0x8, 0x40, 0, false, false}),
                         [](const ::testing::TestParamInfo<Enabling>& inInfo) { return inInfo.param.mName; });

}  // namespace
}  // namespace aihost
