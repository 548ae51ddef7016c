// A text field cell: a line of text that the page shows.
#pragma once

#include <string>

#include "cocoa/View.h"

namespace cocoa {

class TextFieldCell : public View {
public:
  ~TextFieldCell() override;

  void SetStringValue(const std::string& inText) { mText = inText; }
  const std::string& GetStringValue() const { return mText; }

private:
  std::string mText;
};

}  // namespace cocoa
