// The string ids of the toolkit's built-in texts (registered for "enUS" by GQUI::Init).
#pragma once

#include "core/GTypes.h"

namespace GQUIStringID {

constexpr u32 kFrameworkDebugAlert = 1;  // "Framework DEBUG Alert" ... "%1"

// Stock button and dialog texts.
constexpr u32 kOK = 11;               // "OK"
constexpr u32 kCancel = 12;           // "Cancel"
constexpr u32 kCaution = 13;          // "Caution"
constexpr u32 kWarning = 14;          // "Warning"
constexpr u32 kYes = 15;              // "Yes"
constexpr u32 kNo = 16;               // "No"
constexpr u32 kApply = 17;            // "Apply"
constexpr u32 kOf = 18;               // "of"
constexpr u32 kPercent = 19;          // "%"
constexpr u32 kBrowse = 20;           // "Browse..."
constexpr u32 kYesToAll = 21;         // "Yes to All"
constexpr u32 kDontShowAgain = 1100;  // "Don't show this message again"

// File dialogs.
constexpr u32 kAllFiles = 2021;           // "All Files"
constexpr u32 kSupportedFiles = 2022;     // "Supported Files"
constexpr u32 kActions = 2100;            // "Actions"
constexpr u32 kSelectNamed = 2421;        // "Select \"%1\""
constexpr u32 kUntitledFolder = 2422;     // "untitled folder"
constexpr u32 kAcceptAllTypes = 2423;     // "Accept all types"
constexpr u32 kSelectForkFrom = 2430;     // "Select Fork From %1"
constexpr u32 kNoUsableDataForks = 2431;  // "No usable data forks were found for the selected file"

// The password dialogs.
constexpr u32 kPassword = 2440;             // "Password"
constexpr u32 kConfirmPassword = 2441;      // "Confirm Password"
constexpr u32 kWrongConfirm = 2442;         // "Wrong confirm"
constexpr u32 kPasswordsDoNotMatch = 2443;  // "Passwords do not match"

// Colours and their channels.
constexpr u32 kCyan = 11010000;
constexpr u32 kMagenta = 11010001;
constexpr u32 kYellow = 11010002;
constexpr u32 kBlack = 11010003;
constexpr u32 kRed = 11010004;
constexpr u32 kGreen = 11010005;
constexpr u32 kBlue = 11010006;
constexpr u32 kCyanLabel = 11010010;     // "C:"
constexpr u32 kMagentaLabel = 11010011;  // "M:"
constexpr u32 kYellowLabel = 11010012;   // "Y:"
constexpr u32 kBlackLabel = 11010013;    // "K:"
constexpr u32 kGray = 11010015;
constexpr u32 kRGB = 11010016;
constexpr u32 kCMYK = 11010017;
constexpr u32 kGLabel = 11010018;  // "G:"
constexpr u32 kRLabel = 11010019;  // "R:"
constexpr u32 kBLabel = 11010020;  // "B:"
constexpr u32 kHue = 11010021;
constexpr u32 kDegrees = 11010022;  // "deg"
constexpr u32 kSaturation = 11010023;
constexpr u32 kBrightness = 11010024;
constexpr u32 kLabL = 11010025;  // "L"
constexpr u32 kLabA = 11010026;  // "a"
constexpr u32 kLabB = 11010027;  // "b"

// Page ranges and page boxes.
constexpr u32 kCurrentPage = 11010030;
constexpr u32 kUserSelection = 11010031;
constexpr u32 kPages = 11010032;
constexpr u32 kCompleteDocument = 11010033;
constexpr u32 kPagesFromCurrentPage = 11010034;
constexpr u32 kPageRangeExample = 11010035;  // "(eg: 1-10,15,20-)"
constexpr u32 kOddPagesOnly = 11010036;
constexpr u32 kEvenPagesOnly = 11010037;
constexpr u32 kAllPages = 11010038;
constexpr u32 kPageRangeHelp = 11010039;  // "Add pages or intervals ..."
constexpr u32 kPageBox = 11010040;        // "Page Box:"
constexpr u32 kMediaBox = 11010041;
constexpr u32 kCropBox = 11010042;
constexpr u32 kTrimBox = 11010043;
constexpr u32 kBleedBox = 11010044;
constexpr u32 kArtBox = 11010045;

// Help.
constexpr u32 kShowHelp = 11010050;
constexpr u32 kHideHelp = 11010051;

// Anchor, size and position.
constexpr u32 kAnchorPoint = 11010070;
constexpr u32 kWidthLabel = 11010071;   // "W:"
constexpr u32 kHeightLabel = 11010072;  // "H:"

// Variables.
constexpr u32 kSelectVariable = 11010103;  // "Select Variable:"
constexpr u32 kSettings = 11010104;        // "Settings:"
constexpr u32 kLowerLeft = 11010105;
constexpr u32 kSize = 11010106;
constexpr u32 kUpperRight = 11010107;
constexpr u32 kXLabel = 11010108;                // "X:"
constexpr u32 kYLabel = 11010109;                // "Y:"
constexpr u32 kTotalDigits = 11010114;           // "Total digits:"
constexpr u32 kIncrementPageNumbers = 11010115;  // "Increment/Decrement page numbers with"
constexpr u32 kUseVariable = 11010116;
constexpr u32 kInsert = 11010117;
constexpr u32 kPresentValue = 11010119;  // "Present value:"

// Lists.
constexpr u32 kAdd = 11010140;     // "Add ->"
constexpr u32 kRemove = 11010141;  // "<- Remove"
constexpr u32 kSwap = 11010142;    // "<- Swap ->"
constexpr u32 kMoveUp = 11010143;
constexpr u32 kMoveDown = 11010144;

}  // namespace GQUIStringID
