// A combo box's items and selection.
#include "cocoa/ComboBox.h"

namespace cocoa {

ComboBox::~ComboBox() = default;

void ComboBox::RemoveAllItems() {
  mItems.clear();
  // -1 means no selection; the text is left as it was.
  mSelected = -1;
}

void ComboBox::AddItemsWithObjectValues(const std::vector<std::string>& inItems) {
  mItems.insert(mItems.end(), inItems.begin(), inItems.end());
}

std::string ComboBox::ItemObjectValueAtIndex(int inIndex) const {
  if (inIndex < 0 || inIndex >= NumberOfItems())
    return std::string();
  return mItems[static_cast<size_t>(inIndex)];
}

void ComboBox::SelectItemAtIndex(int inIndex) {
  // An out-of-range index clears the selection but keeps the previous text.
  if (inIndex < 0 || inIndex >= NumberOfItems()) {
    mSelected = -1;
    return;
  }
  mSelected = inIndex;
  mText = mItems[static_cast<size_t>(inIndex)];
}

// The selection changes before the action runs, so the action sees it. An out-of-range index still
// sends the action, with the selection at -1.
void ComboBox::ChooseItemAtIndex(int inIndex) {
  SelectItemAtIndex(inIndex);
  SendAction();
}

}  // namespace cocoa
