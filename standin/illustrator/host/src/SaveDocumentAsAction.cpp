// The save action: from a parameter block to a PDF file.
#include "aihost/SaveDocumentAsAction.h"

#include <algorithm>
#include <filesystem>

#include "aihost/HostDocument.h"
#include "aihost/HostFailure.h"
#include "aihost/PageRange.h"
#include "aihost/PresetFolder.h"
#include "illustrator/AIActionManagerSuite.h"

namespace aihost {

namespace {

// Typed reads of the block: a key of another type than asked for is kBadParameterErr.
class Parameters {
public:
  explicit Parameters(const ParameterBlock& inBlock) : mBlock(inBlock) {}

  // Every typed read goes through here: an absent key gives null, so the caller falls back to its
  // default, while a key that is present with another type fails the whole action instead of being
  // ignored.
  const ParameterValue* Typed(AIActionParamKey inKey, ParameterValue::Type inType) const {
    const ParameterValue* value = mBlock.Find(inKey);
    if (value != nullptr && value->mType != inType)
      throw HostFailure(kBadParameterErr, "parameter " + KeyText(inKey) + " has the wrong type");
    return value;
  }

  bool Boolean(AIActionParamKey inKey, bool inDefault) const {
    const ParameterValue* value = Typed(inKey, ParameterValue::Type::kBoolean);
    return value != nullptr ? value->mBoolean : inDefault;
  }

  std::int32_t Integer(AIActionParamKey inKey, std::int32_t inDefault) const {
    const ParameterValue* value = Typed(inKey, ParameterValue::Type::kInteger);
    return value != nullptr ? value->mInteger : inDefault;
  }

  // Points from an integer key, kept within 0 to inMost.
  double Length(AIActionParamKey inKey, std::int32_t inDefault, double inMost) const {
    // The integer, or its default when the key is absent, is clamped into 0 to inMost before use;
    // with inMost 72, a value of -5 gives 0 and a value of 100 gives 72.
    return std::clamp<double>(Integer(inKey, inDefault), 0, inMost);
  }

private:
  // Only a reference is held, so a Parameters must not outlive the block it reads.
  const ParameterBlock& mBlock;
};

// The path must be absolute, end in a file name and sit in a folder that already exists; the
// error_code overload keeps is_directory from throwing, so a folder that cannot be queried counts
// as missing. The text is returned as given.
std::string OutputPath(const Parameters& inParameters) {
  const ParameterValue* name = inParameters.Typed(kSaveAsFileNameKey, ParameterValue::Type::kUnicode);
  if (name == nullptr)
    throw HostFailure(kBadParameterErr, "no output path ('name')");
  const std::filesystem::path path(name->mText);
  std::error_code error;
  if (!path.is_absolute() || !path.has_filename() || !std::filesystem::is_directory(path.parent_path(), error))
    throw HostFailure(kBadParameterErr, "the output path \"" + name->mText + "\" is not a file in an existing folder");
  return name->mText;
}

}  // namespace

SaveDocumentAsAction::SaveDocumentAsAction(const HostDocument* inDocument, const PresetFolder& inPresets,
                                           double inMarkWeight)
    : mDocument(inDocument), mPresets(inPresets), mMarkWeight(inMarkWeight) {}

// The checks run in a fixed order (event, dialog mode, format, open document, output path), so
// with several problems only the first is reported; ioRecord is filled as each step succeeds, so a
// caller that catches a failure sees everything set before it.
void SaveDocumentAsAction::Play(const std::string& inEvent, std::int32_t inDialogMode,
                                const ParameterBlock& inParameters, PlayedAction& ioRecord) const {
  if (inEvent != kSaveDocumentAsEvent)
    throw HostFailure(kNotImplementedErr, "no action event \"" + inEvent + "\"");
  if (inDialogMode != kDialogOff)
    throw HostFailure(kNotImplementedErr, "dialog mode " + std::to_string(inDialogMode) + ": the host shows no dialog");
  const Parameters parameters(inParameters);
  const ParameterValue* format = parameters.Typed(kSaveAsFormatKey, ParameterValue::Type::kString);
  if (format == nullptr)
    throw HostFailure(kBadParameterErr, "no file format ('frmt')");
  if (format->mText != kPDFFileFormat)
    throw HostFailure(kNotImplementedErr, "the file format \"" + format->mText + "\" is not offered");
  if (mDocument == nullptr)
    throw HostFailure(kNoDocumentErr, "no document is open");
  ioRecord.mOutputPath = OutputPath(parameters);

  PdfExportOptions& options = ioRecord.mOptions;
  const ParameterValue* preset = parameters.Typed(kPDFPresetNameKey, ParameterValue::Type::kString);
  // A preset applies only when the options source is 0 (also the default) and a preset name is
  // given; otherwise no preset path or name is recorded.
  if (parameters.Integer(kPDFOptionsSourceKey, 0) == 0 && preset != nullptr) {
    ioRecord.mPresetPath = mPresets.Resolve(preset->mText);
    options.mPresetName = preset->mText;
  }

  // Artboards are numbered as pages from 1, so three artboards give pages 1 to 3.
  const int pageCount = static_cast<int>(mDocument->Artboards().size());
  const ParameterValue* range = parameters.Typed(kPDFArtboardRangeKey, ParameterValue::Type::kString);
  // A page range is used only when artboards are asked for, "all artboards" is false (its default
  // is true) and a range text exists; in every other case all pages are exported, and a document
  // with no artboards gives an empty list.
  if (parameters.Boolean(kPDFArtboardsKey, false) && !parameters.Boolean(kPDFAllArtboardsKey, true) &&
      range != nullptr) {
    // The range text is stored before parsing, so the record keeps it even when the parse fails.
    ioRecord.mRange = range->mText;
    try {
      options.mPages = ParsePageRange(range->mText, pageCount);
    } catch (const PageRangeFailure& failure) {
      ioRecord.mRangeProblem = failure.Problem();
      throw;
    }
  } else {
    for (int page = 1; page <= pageCount; ++page)
      options.mPages.push_back(page);
  }

  // With the document bleed flag set, the four bleed keys are not read at all.
  if (parameters.Boolean(kPDFDocumentBleedKey, false)) {
    options.mBleed = mDocument->DocumentBleed();
  } else {
    const double most = HostDocument::kMaxBleed;
    // The braced order is top, bottom, left, right; each side defaults to 0 and is capped at the
    // document's maximum bleed.
    options.mBleed = {parameters.Length(kPDFBleedTopKey, 0, most), parameters.Length(kPDFBleedBottomKey, 0, most),
                      parameters.Length(kPDFBleedLeftKey, 0, most), parameters.Length(kPDFBleedRightKey, 0, most)};
  }
  // All four marks default to off; the braced order is trim, registration, color bars, page info.
  options.mMarks = {parameters.Boolean(kPDFTrimMarksKey, false), parameters.Boolean(kPDFRegistrationMarksKey, false),
                    parameters.Boolean(kPDFColorBarsKey, false), parameters.Boolean(kPDFPageInfoKey, false)};
  // The offset defaults to 6 points and is clamped to 0 through kMaxOffset.
  options.mMarkOffset = parameters.Length(kPDFMarkOffsetKey, 6, kMaxOffset);
  // The weight comes from the constructor, so no parameter key can change it.
  options.mMarkWeight = mMarkWeight;

  // Writing comes last, so any earlier failure returns before the writer is reached.
  PdfWriter::Write(*mDocument, options, ioRecord.mOutputPath);
}

}  // namespace aihost
