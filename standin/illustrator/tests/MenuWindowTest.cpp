// Tests of the host program's window listing the menu.
#include "MenuWindow.h"

#include <gtest/gtest.h>

#include "aihost/IllustratorHost.h"
#include "support/HostTesting.h"

namespace aihost {
namespace {

// Global because the plug-in entry is a plain function. It is reset at the start of the test,
// since it outlives any one test.
AIMenuItemHandle gChosen = nullptr;

ASErr ChoosingPlugin(const char* inCaller, const char*, void* inMessage) {
  // Only menu messages are recorded; any other caller's message is answered with kNoErr and
  // ignored.
  if (std::string(inCaller) == kAIMenuCaller)
    gChosen = static_cast<AIMenuMessage*>(inMessage)->mMenuItem;
  return kNoErr;
}

TEST(MenuWindow, ListsTheItemsAndRunsOnlyEnabledOnes) {
  gChosen = nullptr;
  IllustratorHost host;
  const SPPluginRef plugin = host.AddPlugin("Choosing", &ChoosingPlugin);
  // Records go straight into the host's menu, not through the suite. The copy below keeps the
  // plug-in and group and changes only the text and options.
  MenuItemRecord always;
  always.mPlugin = plugin;
  always.mGroup = "Save For";
  always.mText = "Always";
  MenuItemRecord withDocument = always;
  withDocument.mText = "Export to Sendricor...";
  withDocument.mAutoUpdate = MenuAutoUpdate{1, 0, 0, 0, 0, 0x40, 0};
  withDocument.mCommandKey = MenuCommandKey{'E', 6};
  host.Menu().Add(always);
  const AIMenuItemHandle exportItem = host.Menu().Add(withDocument);

  MenuWindow window(host);
  ASSERT_EQ(window.List().count(), 2);
  // Row 1 is the second record added. Its text is the group, an arrow and the item text, followed
  // by the command key and modifiers.
  EXPECT_EQ(window.List().item(1)->text(),
            QStringLiteral("Save For \u203A Export to Sendricor...    key E, modifiers 6"));
  EXPECT_FALSE(window.List().item(1)->flags() & Qt::ItemIsEnabled);
  EXPECT_FALSE(window.RunRow(1));
  EXPECT_EQ(gChosen, nullptr);
  // A row past the end of the two-row list is refused rather than run.
  EXPECT_FALSE(window.RunRow(5));

  host.OpenDocument(testing::SampleDocumentPath());
  // Refresh is needed after opening the document, so the rows take the new enabled state.
  window.Refresh();
  EXPECT_TRUE(window.List().item(1)->flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(window.RunRow(1));
  EXPECT_EQ(gChosen, exportItem);
  // The status line gives the item's text and the code the plug-in returned, shown here as 0.
  EXPECT_EQ(window.Status(), QStringLiteral("Export to Sendricor...: 0"));
}

}  // namespace
}  // namespace aihost
