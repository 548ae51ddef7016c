// "AI Action Manager Suite" version 1005: action parameter blocks and the playing of the host's own actions.
#pragma once

#include "illustrator/HostTypes.h"

constexpr char kAIActionManagerSuite[] = "AI Action Manager Suite";
constexpr std::int32_t kAIActionManagerSuiteVersion = 1005;

// The dialog mode of PlayActionEvent that shows no dialog. The host shows none in any mode and refuses others.
constexpr std::int32_t kDialogOff = 3;

constexpr AIActionParamKey ActionParamKey(const char (&inText)[5]) {
  return static_cast<AIActionParamKey>(FourCharCode(inText));
}

// The save action and the keys it reads. Keys that are not set take the default named here.
constexpr char kSaveDocumentAsEvent[] = "adobe_saveDocumentAs";
constexpr char kPDFFileFormat[] = "PDF File Format";
constexpr AIActionParamKey kSaveAsFormatKey = ActionParamKey("frmt");          // C string: the file format (needed)
constexpr AIActionParamKey kSaveAsFileNameKey = ActionParamKey("name");        // Unicode: the output path (needed)
constexpr AIActionParamKey kPDFGprmKey = ActionParamKey("gprm");               // boolean: recorded, draws nothing
constexpr AIActionParamKey kPDFOptionsSourceKey = ActionParamKey("optn");      // integer: 0 = the named preset
constexpr AIActionParamKey kPDFPresetNameKey = ActionParamKey("opnm");         // C string: the preset's name
constexpr AIActionParamKey kPDFBleedTopKey = ActionParamKey("btop");           // integer points (0)
constexpr AIActionParamKey kPDFBleedBottomKey = ActionParamKey("bbtm");        // integer points (0)
constexpr AIActionParamKey kPDFBleedLeftKey = ActionParamKey("blft");          // integer points, inside (0)
constexpr AIActionParamKey kPDFBleedRightKey = ActionParamKey("brht");         // integer points, outside (0)
constexpr AIActionParamKey kPDFDocumentBleedKey = ActionParamKey("bdoc");      // boolean: the document's bleed
constexpr AIActionParamKey kPDFTrimMarksKey = ActionParamKey("ptrm");          // boolean: crop marks
constexpr AIActionParamKey kPDFRegistrationMarksKey = ActionParamKey("preg");  // boolean: registration marks
constexpr AIActionParamKey kPDFColorBarsKey = ActionParamKey("pclb");          // boolean: colour bars
constexpr AIActionParamKey kPDFPageInfoKey = ActionParamKey("ppgi");           // boolean: page information
constexpr AIActionParamKey kPDFMarkOffsetKey = ActionParamKey("post");         // integer points from the trim (6)
constexpr AIActionParamKey kPDFArtboardsKey = ActionParamKey("smab");          // boolean: save chosen artboards
constexpr AIActionParamKey kPDFAllArtboardsKey = ActionParamKey("sall");       // boolean: all of them (true)
constexpr AIActionParamKey kPDFArtboardRangeKey = ActionParamKey("sran");      // C string: "1-3, 5" (UTF-8)

// Operations:
//  26 PlayActionEvent(event, dialog mode, parameters): plays the host's action of that name with the parameters
//     (which the caller still owns); kNotImplementedErr for an event the host does not have.
//  32 NewActionParamValue(out parameters): a new, empty parameter block.
//  33 DeleteActionParamValue(parameters): deletes a block; kBadParameterErr for an unknown or deleted one.
//  39 SetInteger, 45 SetString (a NUL-terminated C string), 47 SetBoolean, 64 SetUnicodeString (copied): set a
//     key's value. A new key goes after the keys set before; a key set again keeps its place and takes the new
//     value and type. kBadParameterErr for an unknown block or a null value.
struct AIActionManagerSuite {
  AIReservedOperation Reserved1To25[25];
  ASErr (*PlayActionEvent)(const char* inEventName, std::int32_t inDialogMode, AIActionParamValueRef inParameters);
  AIReservedOperation Reserved27To31[5];
  ASErr (*NewActionParamValue)(AIActionParamValueRef* outParameters);
  ASErr (*DeleteActionParamValue)(AIActionParamValueRef inParameters);
  AIReservedOperation Reserved34To38[5];
  ASErr (*SetInteger)(AIActionParamValueRef inParameters, AIActionParamKey inKey, std::int32_t inValue);
  AIReservedOperation Reserved40To44[5];
  ASErr (*SetString)(AIActionParamValueRef inParameters, AIActionParamKey inKey, const char* inValue);
  AIReservedOperation Reserved46[1];
  ASErr (*SetBoolean)(AIActionParamValueRef inParameters, AIActionParamKey inKey, ASBoolean inValue);
  AIReservedOperation Reserved48To63[16];
  ASErr (*SetUnicodeString)(AIActionParamValueRef inParameters, AIActionParamKey inKey, AIUnicodeStringRef inValue);
};
AI_SUITE_OPERATION(AIActionManagerSuite, PlayActionEvent, 26);
AI_SUITE_OPERATION(AIActionManagerSuite, NewActionParamValue, 32);
AI_SUITE_OPERATION(AIActionManagerSuite, DeleteActionParamValue, 33);
AI_SUITE_OPERATION(AIActionManagerSuite, SetInteger, 39);
AI_SUITE_OPERATION(AIActionManagerSuite, SetString, 45);
AI_SUITE_OPERATION(AIActionManagerSuite, SetBoolean, 47);
AI_SUITE_OPERATION(AIActionManagerSuite, SetUnicodeString, 64);
