// A combo box: a list of items, the selected one, and the text of its field.
#pragma once

#include <string>
#include <vector>

#include "cocoa/Control.h"

namespace cocoa {

// Items are texts. Selecting an item shows it as the field's text; the field's text can also be set alone.
// Invariant: the selected index is -1 or names an item.
class ComboBox : public Control {
public:
  ~ComboBox() override;

  void RemoveAllItems();
  void AddItemWithObjectValue(const std::string& inItem) { mItems.push_back(inItem); }
  void AddItemsWithObjectValues(const std::vector<std::string>& inItems);
  int NumberOfItems() const { return static_cast<int>(mItems.size()); }
  const std::vector<std::string>& GetObjectValues() const { return mItems; }
  // The item at inIndex; empty when there is none.
  std::string ItemObjectValueAtIndex(int inIndex) const;

  // selectItemAtIndex: selects the item and shows it as the text; -1 (or an index outside the list) selects
  // nothing and leaves the text. Sends no action, as a selection made by code never does.
  void SelectItemAtIndex(int inIndex);
  int IndexOfSelectedItem() const { return mSelected; }
  // What the user does: selects the item, then sends the action.
  void ChooseItemAtIndex(int inIndex);

  void SetStringValue(const std::string& inText) { mText = inText; }
  const std::string& GetStringValue() const { return mText; }
  // Whether the user may type into, or select the text of, the field.
  void SetEditable(bool inEditable) { mEditable = inEditable; }
  bool IsEditable() const { return mEditable; }
  void SetSelectable(bool inSelectable) { mSelectable = inSelectable; }
  bool IsSelectable() const { return mSelectable; }

private:
  std::vector<std::string> mItems;
  int mSelected = -1;
  std::string mText;
  bool mEditable = true;
  bool mSelectable = true;
};

}  // namespace cocoa
