// The string ids of the plug-in's built-in message texts (registered for "enUS" by GCSPUModule).
#pragma once

#include "core/GTypes.h"

namespace GCSPUStringID {

constexpr u32 kCantAcquirePlugin = 30060000;         // "Can't acquire plug-in"
constexpr u32 kNoCurrentDocument = 30060001;         // "No current document"
constexpr u32 kExportAsPDFError = 30060002;          // "Export as Vouchwell PDF error"
constexpr u32 kCantLaunchSendricor = 30060003;       // "Unable to automatically launch Sendricor. ..."
constexpr u32 kCantRetrievePDFSetting = 30060004;    // "Unable to retrieve PDF setting: %1"
constexpr u32 kPluginError = 30060005;               // "Plug-in Error: %1"
constexpr u32 kPDFExportNotFound = 30060006;         // "PDF Export command not found"
constexpr u32 kCantExecutePDFExport = 30060007;      // "Unable to execute PDF Export command"
constexpr u32 kCantRetrieveExportPrefs = 30060008;   // "Unable to retrieve PDF Export preferences"
constexpr u32 kCantReadJobOptions = 30060009;        // "Unable to read job options. ..."
constexpr u32 kCantRetrieveSystemFile = 30060010;    // "Unable to retrieve system file data"
constexpr u32 kFontMissing = 30060011;               // "Font is Missing! ..."
constexpr u32 kFontsMissing = 30060012;              // "Fonts are Missing! ..."
constexpr u32 kCantRetrieveFonts = 30060013;         // "Can't retrieve all fonts used in the document."
constexpr u32 kExportToSendricorError = 30060014;    // "Export to Sendricor error"
constexpr u32 kCreatePackageNotFound = 30060015;     // "Create Package command not found"
constexpr u32 kCantExecuteCreatePackage = 30060016;  // "Unable to execute Create Package command"
constexpr u32 kPackageReportNotFound = 30060017;     // "Create Package Report command not found"
constexpr u32 kCantExecutePackageReport = 30060018;  // "Unable to execute Create Package Report command"
constexpr u32 kCantSaveDocument = 30060019;          // "Unable to save current document. ..."
constexpr u32 kInvalidDocument = 30060020;           // "Invalid document."
constexpr u32 kCantOpenDocument = 30060021;          // "Unable to open document."
constexpr u32 kInvalidBook = 30060022;               // "Book is either empty or invalid."
constexpr u32 kNoCurrentBook = 30060023;             // "No current book."

// Why a Sendricor's preset could not be had.
constexpr u32 kPackageMissing = 30060040;       // "The package of the Sendricor %1 is missing: %2"
constexpr u32 kPackageDamaged = 30060041;       // "The package of the Sendricor %1 cannot be opened or is damaged: %2"
constexpr u32 kPackageNotDecrypted = 30060042;  // "The package of the Sendricor %1 cannot be decrypted ..."
constexpr u32 kPresetNotWritten = 30060043;     // "The PDF setting of the Sendricor %1 could not be written ..."

// The export's own reasons for a failure.
constexpr u32 kHostFailed = 30060100;            // "The host failed with error %1."
constexpr u32 kPageNotInDocument = 30060101;     // "The page range asks for page %1, which the document ..."
constexpr u32 kPathHasLineEnd = 30060102;        // "The path %1 holds a line end, which the job ..."
constexpr u32 kFolderOfAnotherUser = 30060103;   // "The folder %1 belongs to another user (%2), ..."
constexpr u32 kNotAFolderOfThisUser = 30060104;  // "%1 is not a folder of this user's (it is a link or a file), ..."
constexpr u32 kJobMayArrive = 30060105;          // "The Sendricor did not confirm the job in time, ..."

}  // namespace GCSPUStringID
