// The host's action "adobe_saveDocumentAs" with the format "PDF File Format".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "aihost/ParameterBlock.h"
#include "aihost/PdfWriter.h"
#include "illustrator/HostTypes.h"

namespace aihost {

class HostDocument;
class PresetFolder;

// One play of an action event as the host received it, and what came of it.
struct PlayedAction {
  std::string mEvent;
  std::int32_t mDialogMode = 0;
  std::vector<ParameterEntry> mParameters;  // the block at the time of the play, in key order
  ASErr mResult = kNoErr;
  std::string mFailure;       // what went wrong, when mResult is not kNoErr
  std::string mOutputPath;    // the PDF written
  std::string mPresetPath;    // the preset file the name resolved to
  std::string mRange;         // the page range asked for, once the save reads it (empty: every page)
  std::string mRangeProblem;  // what is wrong with that range, when the save failed on it
  PdfExportOptions mOptions;  // the pages, bleed, marks and preset it was written with
};

// Reads the parameter block (keys of AIActionManagerSuite.h), in this order of checks:
//   1. the event must be kSaveDocumentAsEvent (else kNotImplementedErr) and the dialog mode kDialogOff (else
//      kNotImplementedErr: the host shows no dialogs);
//   2. 'frmt' must be the C string "PDF File Format" (missing or of another type: kBadParameterErr; another
//      format: kNotImplementedErr);
//   3. a document must be open (kNoDocumentErr);
//   4. 'name' must be a Unicode string holding an absolute path in an existing folder (kBadParameterErr);
//   5. with 'optn' 0 (or missing) and 'opnm' set, the preset must resolve in the settings folder
//      (kPresetNotFoundErr); a non-zero 'optn' takes no preset;
//   6. pages: with 'smab' true and 'sall' false, those of 'sran' (kBadParameterErr for a bad range), else all;
//   7. bleed: the document's with 'bdoc' true, else 'btop', 'bbtm', 'blft', 'brht'; marks 'ptrm', 'preg',
//      'pclb', 'ppgi' at offset 'post'; bleed and offset are kept within 0 to 72 points;
// then writes the PDF. A key of the wrong type is kBadParameterErr. Failures throw HostFailure; ioRecord gets
// what was resolved on the way.
class SaveDocumentAsAction {
public:
  static constexpr double kMaxOffset = 72;

  SaveDocumentAsAction(const HostDocument* inDocument, const PresetFolder& inPresets, double inMarkWeight);

  void Play(const std::string& inEvent, std::int32_t inDialogMode, const ParameterBlock& inParameters,
            PlayedAction& ioRecord) const;

private:
  const HostDocument* mDocument;
  const PresetFolder& mPresets;
  double mMarkWeight;
};

}  // namespace aihost
