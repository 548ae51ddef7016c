// GAICSSaveAsAction: the Illustrator half of the export action, which plays the host's own save as PDF.
#include "plugin/GAICSSaveAsAction.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "core/GASCIIEncoding.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GStringID.h"
#include "core/GUTF8Text.h"
#include "illustrator/AIActionManagerSuite.h"
#include "illustrator/AIArtboardSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIError.h"
#include "illustrator/AIFilePathSuite.h"
#include "illustrator/AIFoldersSuite.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPBlocksSuite.h"
#include "plugin/GAIHostSuites.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GPluginSettings.h"

namespace {

// The process-wide suites of the action: acquired by the constructor when not held yet, released (and set to
// null) by the destructor.
const AIActionManagerSuite* sActionManager = nullptr;
const AIFoldersSuite* sFolders = nullptr;
const AIFilePathSuite* sFilePath = nullptr;
const AIDocumentSuite* sDocument = nullptr;

GAICSSaveAsAction* sInstance = nullptr;

// A failure of the plug-in's own; it has no text of its own, so it reads as the unknown error.
constexpr ASErr kPluginFailure = 1;
// "Not Implemented", a text of the framework's file-type table.
constexpr u32 kNotImplementedText = 7201;

template <class Suite>
void AcquireWhenMissing(const Suite*& ioSuite, const char* inName, std::int32_t inVersion) {
  if (ioSuite == nullptr)
    GAIHostSuites::Acquire(inName, inVersion, ioSuite);
}

template <class Suite>
void ReleaseWhenHeld(const Suite*& ioSuite, const char* inName, std::int32_t inVersion) {
  if (ioSuite == nullptr)
    return;
  GAIHostSuites::Release(inName, inVersion);
  ioSuite = nullptr;
}

void ReleaseSuites() {
  ReleaseWhenHeld(sDocument, kAIDocumentSuite, kAIDocumentSuiteVersion);
  ReleaseWhenHeld(sFilePath, kAIFilePathSuite, kAIFilePathSuiteVersion);
  ReleaseWhenHeld(sFolders, kAIFoldersSuite, kAIFoldersSuiteVersion);
  ReleaseWhenHeld(sActionManager, kAIActionManagerSuite, kAIActionManagerSuiteVersion);
}

// A length from the settings as the host's integer, truncated toward zero; a value beyond the range of a 32-bit
// integer is held at its end first (the conversion of such a double is undefined), and a NaN counts as 0.
std::int32_t ToHostInteger(double inValue) {
  if (std::isnan(inValue))
    return 0;
  if (inValue >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (inValue <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(inValue);
}

// A host object handed to the plug-in (a Unicode string, a file path object, a memory block), given back through
// its suite's operation kGiveBack when the owner goes.
template <class Suite, class Ref, auto kGiveBack>
class HostObject {
public:
  explicit HostObject(const Suite& inSuite) : mSuite(inSuite), mObject(nullptr) {}
  ~HostObject() {
    if (mObject != nullptr)
      (mSuite.*kGiveBack)(mObject);
  }
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  Ref Get() const { return mObject; }
  // Where the host puts the object.
  Ref* Out() { return &mObject; }

private:
  const Suite& mSuite;
  Ref mObject;
};

using HostString = HostObject<AIUnicodeStringSuite, AIUnicodeStringRef, &AIUnicodeStringSuite::Destroy>;
using HostFilePath = HostObject<AIFilePathSuite, AIFilePathRef, &AIFilePathSuite::Release>;
using HostBlock = HostObject<SPBlocksSuite, char*, &SPBlocksSuite::FreeBlock>;

// The full path of a host file path object as a framework string (file path operation 24, then the Unicode
// string in UTF-8 in a host block). The blocks suite is acquired before the block is asked for, so a refusal
// leaves no block behind. The first failing code, or kNoErr.
ASErr ReadFullPath(const AIUnicodeStringSuite& inUnicode, AIFilePathRef inPath, GString& outPath) {
  HostString text(inUnicode);
  ASErr code = sFilePath->GetFullPath(inPath, 0, text.Out());
  if (code != kNoErr)
    return code;
  const GAIScopedSuite<SPBlocksSuite> blocks(kSPBlocksSuite, kSPBlocksSuiteVersion);
  if (blocks.Get() == nullptr)
    return blocks.GetCode();
  HostBlock bytes(*blocks.Get());
  std::size_t length = 0;
  code = inUnicode.ConvertToEncoding(text.Get(), kAIUTF8CharacterEncoding, bytes.Out(), &length);
  if (code != kNoErr)
    return code;
  outPath = GUTF8Text::FromUtf8(std::string_view(bytes.Get(), length));
  return kNoErr;
}

// The setters of one parameter block in a chain: after the first one that fails, no further one is called.
class ParameterChain {
public:
  explicit ParameterChain(AIActionParamValueRef inParameters) : mParameters(inParameters), mCode(kNoErr) {}

  void Boolean(AIActionParamKey inKey, bool inValue) {
    if (mCode == kNoErr)
      mCode = sActionManager->SetBoolean(mParameters, inKey, inValue ? 1 : 0);
  }
  void Integer(AIActionParamKey inKey, std::int32_t inValue) {
    if (mCode == kNoErr)
      mCode = sActionManager->SetInteger(mParameters, inKey, inValue);
  }
  void Text(AIActionParamKey inKey, const std::string& inValue) {
    if (mCode == kNoErr)
      mCode = sActionManager->SetString(mParameters, inKey, inValue.c_str());
  }
  bool Failed() const { return mCode != kNoErr; }

private:
  AIActionParamValueRef mParameters;
  ASErr mCode;
};

// The message argument of a host code that has a text of its own; 0 for the others.
u32 HostCodeText(ASErr inCode) {
  switch (inCode) {
    case kCantAcquireErr:
      return GCSPUStringID::kCantAcquirePlugin;
    case kNoDocumentErr:
      return GCSPUStringID::kNoCurrentDocument;
    case kOutOfMemoryErr:
      return GError::kOutOfMemory;
    case kNotImplementedErr:
      return kNotImplementedText;
    case kBadParameterErr:
      return GError::kInvalidParameter;
    default:
      return 0;
  }
}

// A host code as the user reads it: its four characters where they are printable, and its number.
GString HostCodeNumberText(ASErr inCode) {
  std::string text = ai::Error::CodeText(inCode);
  if (text[0] == '\'')
    text += " (" + std::to_string(inCode) + ")";
  return GString(text.c_str());
}

// The first page that inRange (page numbers and ranges of them, as typed) asks for and a document of inCount
// pages does not have, as its number's text; empty when it has every one.
std::string PageNotInDocument(const std::string& inRange, std::int32_t inCount) {
  // More digits than this make a number beyond every count.
  constexpr std::size_t kMostDigits = 9;
  std::size_t at = 0;
  while (at < inRange.size()) {
    if (inRange[at] < '0' || inRange[at] > '9') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < inRange.size() && inRange[end] >= '0' && inRange[end] <= '9')
      ++end;
    while (at + 1 < end && inRange[at] == '0')
      ++at;
    const std::string digits = inRange.substr(at, end - at);
    if (digits.size() > kMostDigits || std::stol(digits) < 1 || std::stol(digits) > inCount)
      return digits;
    at = end;
  }
  return std::string();
}

}  // namespace

GAICSSaveAsAction* GAICSSaveAsAction::GetInstance() {
  if (sInstance == nullptr)
    sInstance = new GAICSSaveAsAction;
  return sInstance;
}

void GAICSSaveAsAction::SetInstance(GAICSSaveAsAction* inAction) {
  if (inAction == sInstance)
    return;
  delete std::exchange(sInstance, nullptr);
  sInstance = inAction;
}

GAICSSaveAsAction::GAICSSaveAsAction() : mParameters(nullptr) {
  AcquireWhenMissing(sActionManager, kAIActionManagerSuite, kAIActionManagerSuiteVersion);
  AcquireWhenMissing(sFolders, kAIFoldersSuite, kAIFoldersSuiteVersion);
  AcquireWhenMissing(sFilePath, kAIFilePathSuite, kAIFilePathSuiteVersion);
  AcquireWhenMissing(sDocument, kAIDocumentSuite, kAIDocumentSuiteVersion);
  try {
    GRVXPresetInstaller::UpdateTable(mPresetTable);
  } catch (...) {
    DeleteInstallers();
    ReleaseSuites();
    throw;
  }
}

GAICSSaveAsAction::~GAICSSaveAsAction() {
  ReleaseSuites();
  DeleteInstallers();
}

void GAICSSaveAsAction::DeleteInstallers() {
  for (i32 slot = 0; slot < mPresetTable.mCapacity; ++slot)
    if (mPresetTable.IsUsed(slot))
      delete std::exchange(mPresetTable.ValueAt(slot), nullptr);
  mPresetTable.RemoveAll();
}

bool GAICSSaveAsAction::SavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) {
  try {
    return DoSavePDF(inProperties, inOutputFolder);
  } catch (const GException& inError) {
    SetLastError(inError.GetFullMessage().ToString());
  } catch (const std::bad_alloc&) {
    ReportHostError(kOutOfMemoryErr);
  } catch (...) {
    ReportHostError(kPluginFailure);
  }
  return false;
}

bool GAICSSaveAsAction::DoSavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) {
  GRVXPresetInstaller::UpdateTable(mPresetTable);
  const GRVXPresetInstaller* installer = mPresetTable.Get(inProperties.GetSendricorName());
  if (installer == nullptr || sActionManager == nullptr) {
    ReportHostError(kPluginFailure);
    return false;
  }

  AIActionParamValueRef parameters = nullptr;
  const ASErr made = sActionManager->NewActionParamValue(&parameters);
  if (made != kNoErr || parameters == nullptr) {
    ReportHostError(made != kNoErr ? made : kPluginFailure);
    return false;
  }
  mParameters = parameters;
  struct BlockOwner {
    AIActionParamValueRef& mBlock;
    ~BlockOwner() { sActionManager->DeleteActionParamValue(std::exchange(mBlock, nullptr)); }
  } owner{mParameters};

  if (!SetPDFParameters(inProperties) || !SetOutputPath(inOutputFolder) || !SetPreset(installer->GetPresetName()))
    return false;
  const ASErr played = sActionManager->PlayActionEvent(kSaveDocumentAsEvent, kDialogOff, mParameters);
  ReportHostError(played);
  if (played == kBadParameterErr && inProperties.GetPageRangeFlag() != 0)
    ReportPagesNotInDocument(inProperties.GetPageRangeText());
  return played == kNoErr;
}

void GAICSSaveAsAction::ReportPagesNotInDocument(const GString& inRange) {
  const GAIScopedSuite<AIArtboardSuite> artboards(kAIArtboardSuite, kAIArtboardSuiteVersion);
  std::int32_t count = 0;
  if (artboards.Get() == nullptr || artboards->GetArtboardCount(&count) != kNoErr)
    return;
  const std::string page = PageNotInDocument(GUTF8Text::ToUtf8(inRange), count);
  if (page.empty())
    return;
  GStringID text(GCSPUStringID::kPageNotInDocument);
  text.AddStringArg(GString(page.c_str()));
  text.AddUIntArg(count);
  SetLastError(text.ToString());
}

bool GAICSSaveAsAction::SavePackage(const GPathName& inFolder) { return true; }

bool GAICSSaveAsAction::SetPDFParameters(const GRVXSaveAsProperties& inProperties) {
  if (sActionManager == nullptr || mParameters == nullptr)
    return false;
  const GPluginSettings& settings = inProperties.GetConstPluginSettings();
  ParameterChain chain(mParameters);
  chain.Text(kSaveAsFormatKey, kPDFFileFormat);
  chain.Boolean(kPDFGprmKey, false);
  const i32 bleedChoice = settings.GetBleedChoice();
  if (bleedChoice == GPluginSettings::kBleedValueSet) {
    chain.Integer(kPDFBleedTopKey, ToHostInteger(settings.GetBleedTopValue()));
    chain.Integer(kPDFBleedBottomKey, ToHostInteger(settings.GetBleedBottomValue()));
    chain.Integer(kPDFBleedLeftKey, ToHostInteger(settings.GetBleedInsideValue()));
    chain.Integer(kPDFBleedRightKey, ToHostInteger(settings.GetBleedOutsideValue()));
  }
  if (bleedChoice == GPluginSettings::kBleedUseDocSettingsSet)
    chain.Boolean(kPDFDocumentBleedKey, true);
  if (settings.GetTrim())
    chain.Boolean(kPDFTrimMarksKey, true);
  if (settings.GetPrinterRegistration())
    chain.Boolean(kPDFRegistrationMarksKey, true);
  if (settings.GetColorBars())
    chain.Boolean(kPDFColorBarsKey, true);
  if (settings.GetPageInfo())
    chain.Boolean(kPDFPageInfoKey, true);
  const double markOffset = settings.GetMarkOffset();
  if (markOffset > 0.0)
    chain.Integer(kPDFMarkOffsetKey, ToHostInteger(markOffset));
  if (inProperties.GetPageRangeFlag() != 0) {
    chain.Boolean(kPDFArtboardsKey, true);
    chain.Boolean(kPDFAllArtboardsKey, false);
    chain.Text(kPDFArtboardRangeKey, GUTF8Text::ToUtf8(inProperties.GetPageRangeText()));
  }
  ReportHostError(chain.Failed() ? kPluginFailure : kNoErr);
  return !chain.Failed();
}

bool GAICSSaveAsAction::SetOutputPath(const GPathName& inOutputFolder) {
  if (sActionManager == nullptr || sFolders == nullptr || sFilePath == nullptr || sDocument == nullptr ||
      mParameters == nullptr) {
    ReportHostError(kPluginFailure);
    return false;
  }
  const GAIScopedSuite<AIUnicodeStringSuite> unicode(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
  ReportHostError(unicode.GetCode());
  if (unicode.Get() == nullptr)
    return false;

  HostFilePath document(*sFilePath);
  ASErr code = sDocument->GetDocumentFilePath(document.Out());
  ReportHostError(code);
  if (code != kNoErr)
    return false;
  GString documentPathText;
  code = ReadFullPath(*unicode.Get(), document.Get(), documentPathText);
  ReportHostError(code);
  if (code != kNoErr)
    return false;
  GPathName documentPath;
  documentPath.SetPOSIXPath(documentPathText);

  GPathName outputPath;
  MakeOutputPath(inOutputFolder, documentPath.GetBaseName(), outputPath);

  const std::string outputText = GUTF8Text::ToUtf8(outputPath.GetPOSIXPath());
  HostString outputString(*unicode.Get());
  HostFilePath output(*sFilePath);
  code = unicode->Initialize(outputText.data(), outputText.size(), kAIUTF8CharacterEncoding, outputString.Out());
  if (code == kNoErr)
    code = sFilePath->NewFromUnicodePath(outputString.Get(), kAIPOSIXPathStyle, 0, output.Out());
  ReportHostError(code);
  if (code != kNoErr)
    return false;

  HostString fullPath(*unicode.Get());
  code = sFilePath->GetFullPath(output.Get(), 0, fullPath.Out());
  if (code == kNoErr)
    code = sActionManager->SetUnicodeString(mParameters, kSaveAsFileNameKey, fullPath.Get());
  ReportHostError(code);
  if (code != kNoErr)
    return false;

  SetOutputPDFPath(outputPath);
  return true;
}

bool GAICSSaveAsAction::SetPreset(const GString& inPresetName) {
  if (sActionManager == nullptr || mParameters == nullptr)
    return false;
  ASErr code = sActionManager->SetInteger(mParameters, kPDFOptionsSourceKey, 0);
  if (code == kNoErr) {
    const std::string name = inPresetName.ToStdString(GASCIIEncoding::GetInstance());
    code = sActionManager->SetString(mParameters, kPDFPresetNameKey, name.c_str());
  }
  ReportHostError(code);
  return code == kNoErr;
}

void GAICSSaveAsAction::ReportHostError(ASErr inCode) {
  if (inCode == kNoErr) {
    SetLastError(GString());
    return;
  }
  if (inCode == kCanceledErr || inCode == kUserCanceledErr) {
    SetLastError(GString());
    SetCancelled(true);
    return;
  }
  if (inCode == kPresetNotFoundErr) {
    const GRVXPresetInstaller* installer = mPresetTable.Get(GetCurrentSendricorName());
    if (installer != nullptr && !installer->GetError().IsEmpty()) {
      SetLastError(installer->GetError());
      return;
    }
  }
  const u32 argument = HostCodeText(inCode);
  GStringID message(GCSPUStringID::kPluginError);
  if (argument != 0) {
    message.AddStringIDArg(argument);
  } else if (inCode == kPluginFailure || inCode == kPresetNotFoundErr) {
    // A preset that no installer explains is as unknown to the plug-in as a failure of its own.
    message.AddStringIDArg(GError::kUnknown);
  } else {
    // A code the plug-in has no text for is shown with its number, so that the user can tell one from another.
    GStringID host(GCSPUStringID::kHostFailed);
    host.AddStringArg(HostCodeNumberText(inCode));
    message.AddIDArg(host);
  }
  SetLastError(message.ToString());
}
