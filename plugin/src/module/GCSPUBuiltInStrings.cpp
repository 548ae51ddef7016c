// The plug-in's built-in English message texts.
#include "GCSPUBuiltInStrings.h"

#include "core/GBuffer.h"
#include "core/GStringTables.h"
#include "plugin/GCSPUStringIDs.h"

namespace {

using namespace GCSPUStringID;

const GStringTableItem kTexts[] = {
    {kCantAcquirePlugin, "Can't acquire plug-in"},
    {kNoCurrentDocument, "No current document"},
    {kExportAsPDFError, "Export as Vouchwell PDF error"},
    {kCantLaunchSendricor, "Unable to automatically launch Sendricor. Launch the Sendricor manually and try again."},
    {kCantRetrievePDFSetting, "Unable to retrieve PDF setting: %1"},
    {kPluginError, "Plug-in Error: %1"},
    {kPDFExportNotFound, "PDF Export command not found"},
    {kCantExecutePDFExport, "Unable to execute PDF Export command"},
    {kCantRetrieveExportPrefs, "Unable to retrieve PDF Export preferences"},
    {kCantReadJobOptions,
     "Unable to read job options. Reselect the job options setting under the Printer tab and recreate the "
     "Sendricor again."},
    {kCantRetrieveSystemFile, "Unable to retrieve system file data"},
    {kFontMissing, "Font is Missing! Correct the following font and try again:"},
    {kFontsMissing, "Fonts are Missing! Correct the following fonts and try again:"},
    {kCantRetrieveFonts, "Can't retrieve all fonts used in the document."},
    {kExportToSendricorError, "Export to Sendricor error"},
    {kCreatePackageNotFound, "Create Package command not found"},
    {kCantExecuteCreatePackage, "Unable to execute Create Package command"},
    {kPackageReportNotFound, "Create Package Report command not found"},
    {kCantExecutePackageReport, "Unable to execute Create Package Report command"},
    {kCantSaveDocument, "Unable to save current document. Save the document and try again."},
    {kInvalidDocument, "Invalid document."},
    {kCantOpenDocument, "Unable to open document."},
    {kInvalidBook, "Book is either empty or invalid."},
    {kNoCurrentBook, "No current book."},
    {kPackageMissing, "The package of the Sendricor %1 is missing: %2"},
    {kPackageDamaged, "The package of the Sendricor %1 cannot be opened or is damaged: %2"},
    {kPackageNotDecrypted,
     "The package of the Sendricor %1 cannot be decrypted with the password of the setting %2: %3"},
    {kPresetNotWritten, "The PDF setting of the Sendricor %1 could not be written to %2: %3"},
};

static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == GCSPUBuiltInStrings::kCount, "one row per text");

}  // namespace

void GCSPUBuiltInStrings::Register() {
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, kCount, false);
}
