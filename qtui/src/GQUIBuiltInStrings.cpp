// The toolkit's built-in English texts.
#include "GQUIBuiltInStrings.h"

#include "core/GBuffer.h"
#include "core/GStringTables.h"
#include "qtui/GQUIStringIDs.h"

namespace {

using namespace GQUIStringID;

// Each row pairs an id from GQUIStringID with its English text. The rows are grouped by the
// widgets that use them, and the whole array goes to the string tables in one call, so the number
// of rows must equal GQUIBuiltInStrings::kCount.
const GStringTableItem kTexts[] = {
    {kFrameworkDebugAlert, "Framework DEBUG Alert\n\n%1\n\n"},
    // stock texts
    {kOK, "OK"},
    {kCancel, "Cancel"},
    {kCaution, "Caution"},
    {kWarning, "Warning"},
    {kYes, "Yes"},
    {kNo, "No"},
    {kApply, "Apply"},
    {kOf, "of"},
    {kPercent, "%"},
    {kBrowse, "Browse..."},
    {kYesToAll, "Yes to All"},
    {kDontShowAgain, "Don't show this message again"},
    // file dialogs
    {kAllFiles, "All Files"},
    {kSupportedFiles, "Supported Files"},
    {kActions, "Actions"},
    {kSelectNamed, "Select \"%1\""},
    {kUntitledFolder, "untitled folder"},
    {kAcceptAllTypes, "Accept all types"},
    {kSelectForkFrom, "Select Fork From %1"},
    {kNoUsableDataForks, "No usable data forks were found for the selected file"},
    // passwords
    {kPassword, "Password"},
    {kConfirmPassword, "Confirm Password"},
    {kWrongConfirm, "Wrong confirm"},
    {kPasswordsDoNotMatch, "Passwords do not match"},
    // colours
    {kCyan, "Cyan"},
    {kMagenta, "Magenta"},
    {kYellow, "Yellow"},
    {kBlack, "Black"},
    {kRed, "Red"},
    {kGreen, "Green"},
    {kBlue, "Blue"},
    {kCyanLabel, "C:"},
    {kMagentaLabel, "M:"},
    {kYellowLabel, "Y:"},
    {kBlackLabel, "K:"},
    {kGray, "Gray"},
    {kRGB, "RGB"},
    {kCMYK, "CMYK"},
    {kGLabel, "G:"},
    {kRLabel, "R:"},
    {kBLabel, "B:"},
    {kHue, "Hue"},
    {kDegrees, "deg"},
    {kSaturation, "Saturation"},
    {kBrightness, "Brightness"},
    {kLabL, "L"},
    {kLabA, "a"},
    {kLabB, "b"},
    // page ranges and page boxes
    {kCurrentPage, "Current page"},
    {kUserSelection, "User selection"},
    {kPages, "Pages"},
    {kCompleteDocument, "Complete document"},
    {kPagesFromCurrentPage, "pages from current page"},
    {kPageRangeExample, "(eg: 1-10,15,20-)"},
    {kOddPagesOnly, "Odd pages only"},
    {kEvenPagesOnly, "Even pages only"},
    {kAllPages, "All pages"},
    {kPageRangeHelp,
     "Add pages or intervals (e.g. 1-10,15,20-).\nAdd R to count from the back (e.g. R3-R1 for the last 3 pages)."},
    {kPageBox, "Page Box:"},
    {kMediaBox, "Media Box"},
    {kCropBox, "Crop Box"},
    {kTrimBox, "Trim Box"},
    {kBleedBox, "Bleed Box"},
    {kArtBox, "Art Box"},
    // help
    {kShowHelp, "Show Help"},
    {kHideHelp, "Hide Help"},
    // anchor
    {kAnchorPoint, "Anchor Point"},
    {kWidthLabel, "W:"},
    {kHeightLabel, "H:"},
    // variables
    {kSelectVariable, "Select Variable:"},
    {kSettings, "Settings:"},
    {kLowerLeft, "Lower Left"},
    {kSize, "Size"},
    {kUpperRight, "Upper Right"},
    {kXLabel, "X:"},
    {kYLabel, "Y:"},
    {kTotalDigits, "Total digits:"},
    {kIncrementPageNumbers, "Increment/Decrement page numbers with"},
    {kUseVariable, "Use Variable"},
    {kInsert, "Insert"},
    {kPresentValue, "Present value:"},
    // lists
    {kAdd, "Add ->"},
    {kRemove, "<- Remove"},
    {kSwap, "<- Swap ->"},
    {kMoveUp, "Move Up"},
    {kMoveDown, "Move Down"},
};

// Stops the build when the rows and kCount disagree. For example, adding a row without raising
// kCount from 87 fails here, so Register never hands the tables a length that differs from the
// array.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == GQUIBuiltInStrings::kCount, "one row per text");

}  // namespace

// Registers all kCount rows at once, under the "enUS" locale and the "WinAnsiEncoding" encoding.
void GQUIBuiltInStrings::Register() {
  // kCount is passed as the table's length, so the static_assert above guards exactly the count
  // the tables read. The trailing false is the flag the header's rule depends on: texts already
  // registered under these ids are kept.
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, kCount, false);
}
