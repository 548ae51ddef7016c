// The toolkit's built-in English texts.
#include "GQUIBuiltInStrings.h"

#include "core/GBuffer.h"
#include "core/GStringTables.h"

namespace {

constexpr u32 kNext = GStringTables::kNextID;

const GStringTableItem kTexts[] = {
    {1, "Framework DEBUG Alert\n\n%1\n\n"},
    // stock texts
    {11, "OK"},
    {kNext, "Cancel"},
    {kNext, "Caution"},
    {kNext, "Warning"},
    {kNext, "Yes"},
    {kNext, "No"},
    {kNext, "Apply"},
    {kNext, "of"},
    {kNext, "%"},
    {kNext, "Browse..."},
    {kNext, "Yes to All"},
    {1100, "Don't show this message again"},
    // file dialogs
    {2021, "All Files"},
    {kNext, "Supported Files"},
    {2100, "Actions"},
    {2421, "Select \"%1\""},
    {kNext, "untitled folder"},
    {kNext, "Accept all types"},
    {2430, "Select Fork From %1"},
    {kNext, "No usable data forks were found for the selected file"},
    // passwords
    {2440, "Password"},
    {kNext, "Confirm Password"},
    {kNext, "Wrong confirm"},
    {kNext, "Passwords do not match"},
    // colours
    {11010000, "Cyan"},
    {kNext, "Magenta"},
    {kNext, "Yellow"},
    {kNext, "Black"},
    {kNext, "Red"},
    {kNext, "Green"},
    {kNext, "Blue"},
    {11010010, "C:"},
    {kNext, "M:"},
    {kNext, "Y:"},
    {kNext, "K:"},
    {11010015, "Gray"},
    {kNext, "RGB"},
    {kNext, "CMYK"},
    {kNext, "G:"},
    {kNext, "R:"},
    {kNext, "B:"},
    {kNext, "Hue"},
    {kNext, "deg"},
    {kNext, "Saturation"},
    {kNext, "Brightness"},
    {kNext, "L"},
    {kNext, "a"},
    {kNext, "b"},
    // page ranges and page boxes
    {11010030, "Current page"},
    {kNext, "User selection"},
    {kNext, "Pages"},
    {kNext, "Complete document"},
    {kNext, "pages from current page"},
    {kNext, "(eg: 1-10,15,20-)"},
    {kNext, "Odd pages only"},
    {kNext, "Even pages only"},
    {kNext, "All pages"},
    {kNext,
     "Add pages or intervals (e.g. 1-10,15,20-).\nAdd R to count from the back (e.g. R3-R1 for the last 3 pages)."},
    {kNext, "Page Box:"},
    {kNext, "Media Box"},
    {kNext, "Crop Box"},
    {kNext, "Trim Box"},
    {kNext, "Bleed Box"},
    {kNext, "Art Box"},
    // help
    {11010050, "Show Help"},
    {kNext, "Hide Help"},
    // anchor
    {11010070, "Anchor Point"},
    {kNext, "W:"},
    {kNext, "H:"},
    // variables
    {11010103, "Select Variable:"},
    {kNext, "Settings:"},
    {kNext, "Lower Left"},
    {kNext, "Size"},
    {kNext, "Upper Right"},
    {kNext, "X:"},
    {kNext, "Y:"},
    {11010114, "Total digits:"},
    {kNext, "Increment/Decrement page numbers with"},
    {kNext, "Use Variable"},
    {kNext, "Insert"},
    {11010119, "Present value:"},
    // lists
    {11010140, "Add ->"},
    {kNext, "<- Remove"},
    {kNext, "<- Swap ->"},
    {kNext, "Move Up"},
    {kNext, "Move Down"},
};

static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == GQUIBuiltInStrings::kCount, "one row per text");

}  // namespace

void GQUIBuiltInStrings::Register() {
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, kCount, false);
}
