// The plug-in's built-in English message texts.
#include "GCSPUBuiltInStrings.h"

#include "core/GBuffer.h"
#include "core/GStringTables.h"
#include "plugin/GCSPUStringIDs.h"

namespace {

using namespace GCSPUStringID;

// Each row pairs an id with its English text. The %1, %2 and %3 marks take, in order, the
// arguments the caller adds. For example, DescribeProblem gives kPackageNotDecrypted the
// Sendricor's name, then the setting's "section/key", then the package path, and gives
// kPresetNotWritten the name, the folder, then strerror's text.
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
    {kHostFailed, "The host failed with error %1."},
    {kPageNotInDocument,
     "The page range asks for page %1, which the document does not have. Pages in the document: %2."},
    {kPathHasLineEnd,
     "The path %1 holds a line end, which the job for the Printer Processor cannot carry unchanged. Choose folders "
     "whose names hold no line end."},
    {kFolderOfAnotherUser,
     "The folder %1 belongs to another user (%2), so the PDF cannot be saved in it. That user or an administrator "
     "can remove it."},
    {kNotAFolderOfThisUser,
     "%1 is not a folder of this user's (it is a link or a file), so the PDF cannot be saved in it. Remove it and "
     "export again."},
    {kJobMayArrive,
     "The Sendricor did not confirm the job in time, and the job could not be withdrawn: it may still arrive. Check "
     "the Sendricor before you export again."},
};

// The table's row count must equal kCount, which Register passes as the table's length. A row
// added here needs kCount in the header raised with it, or the build stops.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == GCSPUBuiltInStrings::kCount, "one row per text");

}  // namespace

// GCSPUModule::Init calls this as its last start step, after the translators have configured the
// string files and the language. The rows go in under "enUS" and "WinAnsiEncoding", so each text
// must be written in that encoding.
void GCSPUBuiltInStrings::Register() {
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kTexts, kCount, false);
}
