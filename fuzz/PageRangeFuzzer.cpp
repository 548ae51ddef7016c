// Fuzz target: the pages text of the export dialog, judged by the dialog's validator and read by the stand-in
// host's page-range parser. Checked: whatever the validator accepts, the host reads once every page number in it
// is made one that the document has (each run of ASCII digits becomes "1"); the host's parser refuses the rest
// with its own error and nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <QString>
#include <QValidator>

#include "FuzzSupport.h"
#include "aihost/HostFailure.h"
#include "aihost/PageRange.h"
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"

namespace {

// The text with every run of ASCII digits made "1".
std::string FirstPageOnly(const std::string& inText) {
  std::string text;
  for (size_t i = 0; i < inText.size(); ++i) {
    const bool digit = inText[i] >= '0' && inText[i] <= '9';
    if (!digit || i == 0 || inText[i - 1] < '0' || inText[i - 1] > '9')
      text += digit ? '1' : inText[i];
  }
  return text;
}

bool HostReads(const std::string& inText, int inPageCount) {
  try {
    aihost::ParsePageRange(inText, inPageCount);
    return true;
  } catch (const aihost::HostFailure&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  static const std::unique_ptr<QValidator> sValidator(GCSPUSaveAsVouchwellPDFDialog::MakePagesValidator(nullptr));
  QString text = QString::fromUtf8(reinterpret_cast<const char*>(inData), static_cast<int>(inSize));
  int position = text.size();
  const QValidator::State state = sValidator->validate(text, position);
  const std::string utf8 = text.toStdString();
  HostReads(utf8, 50);
  if (state == QValidator::Acceptable)
    fuzz::Require(HostReads(FirstPageOnly(utf8), 1), "a pages text the validator accepts and the host refuses");
  return 0;
}
