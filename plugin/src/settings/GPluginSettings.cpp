// GPluginSettings: the keys of the section "PluginSettings", their forms and their defaults.
#include "plugin/GPluginSettings.h"

#include <charconv>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GPrefModule.h"
#include "core/GUTF8Text.h"

namespace {

// Every key of this class lives in this one section of mModule.
const GBuffer kSection("PluginSettings");

// A choice is stored as the name at its index, so the order here is the index order that GetName
// returns and SetName takes.
constexpr const char* kBleedChoiceNames[] = {"BleedNotSet", "BleedValueSet", "BleedUseDocSettingsSet"};
constexpr const char* kMarkWeightNames[] = {"MarkWeight0125", "MarkWeight025", "MarkWeight050"};
// The length of both name tables; each has three names.
constexpr i32 kNameCount = 3;

// A flag reads true only for this exact text, so a missing value or any other spelling reads as
// false.
constexpr char kTrueText[] = "true";

}  // namespace

// mModule may be null: every getter then returns its default and every setter does nothing.
GPluginSettings::GPluginSettings(GPrefModule* inModule) : mModule(inModule) {}

// A missing value or a name not in the table gives kBleedNotSet.
i32 GPluginSettings::GetBleedChoice() const {
  return GetName("BleedChoice", kBleedChoiceNames, kNameCount, kBleedNotSet);
}

// A choice outside 0 to 2 is stored as the name of kBleedNotSet.
void GPluginSettings::SetBleedChoice(i32 inChoice) {
  SetName("BleedChoice", kBleedChoiceNames, kNameCount, inChoice, kBleedNotSet);
}

double GPluginSettings::GetBleedTopValue() const { return GetNumber("BleedTopValue"); }
double GPluginSettings::GetBleedBottomValue() const { return GetNumber("BleedBottomValue"); }
double GPluginSettings::GetBleedInsideValue() const { return GetNumber("BleedInsideValue"); }
double GPluginSettings::GetBleedOutsideValue() const { return GetNumber("BleedOutsideValue"); }
double GPluginSettings::GetMarkOffset() const { return GetNumber("MarkOffset"); }
void GPluginSettings::SetBleedTopValue(double inValue) { SetNumber("BleedTopValue", inValue); }
void GPluginSettings::SetBleedBottomValue(double inValue) { SetNumber("BleedBottomValue", inValue); }
void GPluginSettings::SetBleedInsideValue(double inValue) { SetNumber("BleedInsideValue", inValue); }
void GPluginSettings::SetBleedOutsideValue(double inValue) { SetNumber("BleedOutsideValue", inValue); }
void GPluginSettings::SetMarkOffset(double inValue) { SetNumber("MarkOffset", inValue); }

bool GPluginSettings::GetBleedSlugArea() const { return GetFlag("BleedSlugArea"); }
bool GPluginSettings::GetPrintSpreads() const { return GetFlag("PrintSpreads"); }
bool GPluginSettings::GetPrinterMarks() const { return GetFlag("PrinterMarks"); }
bool GPluginSettings::GetTrim() const { return GetFlag("Trim"); }
bool GPluginSettings::GetBleed() const { return GetFlag("Bleed"); }
bool GPluginSettings::GetPrinterRegistration() const { return GetFlag("PrinterRegistration"); }
bool GPluginSettings::GetColorBars() const { return GetFlag("ColorBars"); }
bool GPluginSettings::GetPageInfo() const { return GetFlag("PageInfo"); }
bool GPluginSettings::GetIncludeFilePackage() const { return GetFlag("IncludeFilePackage"); }
bool GPluginSettings::GetUserSettings() const { return GetFlag("UserSettings"); }
void GPluginSettings::SetBleedSlugArea(bool inValue) { SetFlag("BleedSlugArea", inValue); }
void GPluginSettings::SetPrintSpreads(bool inValue) { SetFlag("PrintSpreads", inValue); }
void GPluginSettings::SetPrinterMarks(bool inValue) { SetFlag("PrinterMarks", inValue); }
void GPluginSettings::SetTrim(bool inValue) { SetFlag("Trim", inValue); }
void GPluginSettings::SetBleed(bool inValue) { SetFlag("Bleed", inValue); }
void GPluginSettings::SetPrinterRegistration(bool inValue) { SetFlag("PrinterRegistration", inValue); }
void GPluginSettings::SetColorBars(bool inValue) { SetFlag("ColorBars", inValue); }
void GPluginSettings::SetPageInfo(bool inValue) { SetFlag("PageInfo", inValue); }
void GPluginSettings::SetIncludeFilePackage(bool inValue) { SetFlag("IncludeFilePackage", inValue); }

// A missing or unknown name gives kMarkWeight025, the same default the setter falls back to.
i32 GPluginSettings::GetMarkWeight() const {
  return GetName("MarkWeight", kMarkWeightNames, kNameCount, kMarkWeight025);
}

void GPluginSettings::SetMarkWeight(i32 inWeight) {
  SetName("MarkWeight", kMarkWeightNames, kNameCount, inWeight, kMarkWeight025);
}

GString GPluginSettings::FormatDouble(double inValue) {
  // "%f" of the largest double has 309 digits before the point; to_chars never looks at the locale.
  char text[400];
  // Six fixed decimals, so 0.125 becomes "0.125000"; the result has no terminating nul, and its
  // length comes from result.ptr.
  const std::to_chars_result result = std::to_chars(text, text + sizeof(text), inValue, std::chars_format::fixed, 6);
  return GString(text, static_cast<i32>(result.ptr - text), GASCIIEncoding::GetInstance(), true);
}

bool GPluginSettings::GetFlag(const char* inKey) const {
  if (mModule == nullptr)
    return false;
  // The stored text is compared through its UTF-8 form with "true".
  return GUTF8Text::ToUtf8(mModule->GetValue(kSection, GBuffer(inKey))) == kTrueText;
}

void GPluginSettings::SetFlag(const char* inKey, bool inValue) {
  SetText(inKey, GString(inValue ? kTrueText : "false"));
}

double GPluginSettings::GetNumber(const char* inKey) const {
  if (mModule == nullptr)
    return 0.0;
  return mModule->GetValue(kSection, GBuffer(inKey)).ToDouble();
}

void GPluginSettings::SetNumber(const char* inKey, double inValue) { SetText(inKey, FormatDouble(inValue)); }

// A linear search that returns the first index whose name equals the stored text; nothing that
// matches gives inDefault.
i32 GPluginSettings::GetName(const char* inKey, const char* const* inNames, i32 inCount, i32 inDefault) const {
  if (mModule == nullptr)
    return inDefault;
  const std::string value = GUTF8Text::ToUtf8(mModule->GetValue(kSection, GBuffer(inKey)));
  for (i32 index = 0; index < inCount; ++index) {
    if (value == inNames[index])
      return index;
  }
  return inDefault;
}

void GPluginSettings::SetName(const char* inKey, const char* const* inNames, i32 inCount, i32 inIndex, i32 inFallback) {
  // inFallback must itself be an index inside the table, since inNames is read at it unchecked;
  // SetMarkWeight(7) stores the name at kMarkWeight025.
  const i32 index = inIndex >= 0 && inIndex < inCount ? inIndex : inFallback;
  SetText(inKey, GString(inNames[index]));
}

void GPluginSettings::SetText(const char* inKey, const GString& inValue) {
  if (mModule == nullptr)
    return;
  // Each setter writes through here, so every value is written as text.
  mModule->SetValue(kSection, GBuffer(inKey), inValue);
}
