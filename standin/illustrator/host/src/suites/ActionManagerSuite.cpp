// "AI Action Manager Suite": parameter blocks and the playing of the save action.
#include "SuiteTables.h"

#include "HostCall.h"
#include "aihost/PresetFolder.h"
#include "aihost/UnicodeText.h"

namespace aihost {

namespace {

// A reference that is not a live block of this host fails the calling operation with
// kBadParameterErr.
ParameterBlock& FindBlock(const IllustratorHost& inHost, AIActionParamValueRef inParameters) {
  ParameterBlock* block = inHost.Objects().FindParameterBlock(inParameters);
  if (block == nullptr)
    throw HostFailure(kBadParameterErr, "not a live parameter block of this host");
  return *block;
}

// The record is filled before the action plays, and it is kept whether the action succeeds or
// fails.
ASErr PlayActionEvent(const char* inEventName, std::int32_t inDialogMode, AIActionParamValueRef inParameters) {
  return HostCall(kAIActionManagerSuite, 26, [&](IllustratorHost& host) {
    const ParameterBlock& block = FindBlock(host, inParameters);
    PlayedAction record;
    // A null event name throws here, before any play is recorded.
    record.mEvent = Required(inEventName, "the event name");
    record.mDialogMode = inDialogMode;
    // The entries are copied into the record when the play starts, so the record keeps the
    // parameters exactly as they were passed.
    record.mParameters = block.Entries();
    try {
      // The preset folder and mark weight are read from the host settings on every play, so a
      // change to the settings applies from the next play on.
      const PresetFolder presets(host.Settings().mPresetFolder);
      SaveDocumentAsAction(host.Document(), presets, host.Settings().mMarkWeight)
          .Play(record.mEvent, inDialogMode, block, record);
    } catch (const HostFailure& failure) {
      record.mResult = failure.Code();
      record.mFailure = failure.what();
      host.RecordPlay(std::move(record));
      throw;
    }
    host.RecordPlay(std::move(record));
    return kNoErr;
  });
}

ASErr NewActionParamValue(AIActionParamValueRef* outParameters) {
  return HostCall(kAIActionManagerSuite, 32, [&](IllustratorHost& host) {
    *Required(outParameters, "the parameter block") = host.Objects().NewParameterBlock();
    return kNoErr;
  });
}

ASErr DeleteActionParamValue(AIActionParamValueRef inParameters) {
  return HostCall(kAIActionManagerSuite, 33, [&](IllustratorHost& host) {
    if (!host.Objects().DeleteParameterBlock(inParameters))
      throw HostFailure(kBadParameterErr, "DeleteActionParamValue: not a live parameter block of this host");
    return kNoErr;
  });
}

// SetInteger, SetString and SetBoolean each find the live block first, so a dead reference fails
// before the value is built.
ASErr SetInteger(AIActionParamValueRef inParameters, AIActionParamKey inKey, std::int32_t inValue) {
  return HostCall(kAIActionManagerSuite, 39, [&](IllustratorHost& host) {
    FindBlock(host, inParameters).Set(inKey, ParameterValue::Integer(inValue));
    return kNoErr;
  });
}

ASErr SetString(AIActionParamValueRef inParameters, AIActionParamKey inKey, const char* inValue) {
  return HostCall(kAIActionManagerSuite, 45, [&](IllustratorHost& host) {
    ParameterBlock& block = FindBlock(host, inParameters);
    block.Set(inKey, ParameterValue::String(Required(inValue, "the value")));
    return kNoErr;
  });
}

ASErr SetBoolean(AIActionParamValueRef inParameters, AIActionParamKey inKey, ASBoolean inValue) {
  return HostCall(kAIActionManagerSuite, 47, [&](IllustratorHost& host) {
    FindBlock(host, inParameters).Set(inKey, ParameterValue::Boolean(inValue != 0));
    return kNoErr;
  });
}

// The host string is stored as UTF-8 and tagged as Unicode, which is the type that the save
// action's output path requires.
ASErr SetUnicodeString(AIActionParamValueRef inParameters, AIActionParamKey inKey, AIUnicodeStringRef inValue) {
  return HostCall(kAIActionManagerSuite, 64, [&](IllustratorHost& host) {
    ParameterBlock& block = FindBlock(host, inParameters);
    const std::u16string* text = host.Objects().FindString(inValue);
    if (text == nullptr)
      throw HostFailure(kBadParameterErr, "SetUnicodeString: the value is not a live string of this host");
    // The string's text is encoded when the value is set, so later changes to the host string do
    // not reach the block.
    block.Set(inKey, ParameterValue::Unicode(EncodeUTF8(*text)));
    return kNoErr;
  });
}

}  // namespace

const AIActionManagerSuite& ActionManagerSuiteTable() {
  // The reserved ranges keep each named slot at its operation number: PlayActionEvent at 26, the
  // two block operations at 32 and 33, and the setters at 39, 45, 47 and 64, matching the numbers
  // given to HostCall.
  static const AIActionManagerSuite table = [] {
    AIActionManagerSuite suite{};
    Reserve(suite.Reserved1To25);
    suite.PlayActionEvent = &PlayActionEvent;
    Reserve(suite.Reserved27To31);
    suite.NewActionParamValue = &NewActionParamValue;
    suite.DeleteActionParamValue = &DeleteActionParamValue;
    Reserve(suite.Reserved34To38);
    suite.SetInteger = &SetInteger;
    Reserve(suite.Reserved40To44);
    suite.SetString = &SetString;
    Reserve(suite.Reserved46);
    suite.SetBoolean = &SetBoolean;
    Reserve(suite.Reserved48To63);
    suite.SetUnicodeString = &SetUnicodeString;
    return suite;
  }();
  return table;
}

}  // namespace aihost
