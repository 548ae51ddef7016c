// GPluginSettings: the export options of one Sendricor, read and written in a preferences module.
#pragma once

#include "core/GString.h"
#include "core/GTypes.h"

class GPrefModule;

// A typed view over the section "PluginSettings" of a preferences module, in practice the in-memory copy of a
// package's project settings that an export request carries; writes go to that module only. Every key has a
// default that an absent or unrecognised value reads as. Names and flags are compared with the stored text
// exactly (its UTF-8 bytes, so case matters); numbers are lengths in points, written with six decimals and read
// whatever the process's locale. The module is not owned; without one every getter gives its default and every
// setter does nothing. No lock: one thread at a time.
class GPluginSettings {
public:
  // "BleedChoice": "BleedNotSet", "BleedValueSet", "BleedUseDocSettingsSet".
  static constexpr i32 kBleedNotSet = 0;
  static constexpr i32 kBleedValueSet = 1;
  static constexpr i32 kBleedUseDocSettingsSet = 2;
  // "MarkWeight": "MarkWeight0125" (0.125 pt), "MarkWeight025" (0.25 pt), "MarkWeight050" (0.5 pt).
  static constexpr i32 kMarkWeight0125 = 0;
  static constexpr i32 kMarkWeight025 = 1;
  static constexpr i32 kMarkWeight050 = 2;

  explicit GPluginSettings(GPrefModule* inModule);

  GPrefModule* GetModule() const { return mModule; }

  // 0, 1 or 2 by the stored name; 0 when absent or unrecognised.
  i32 GetBleedChoice() const;
  // The name of 0, 1 or 2; any other value writes "BleedNotSet".
  void SetBleedChoice(i32 inChoice);
  // The four bleed lengths and the marks' offset; 0.0 when absent or not a number.
  double GetBleedTopValue() const;
  double GetBleedBottomValue() const;
  double GetBleedInsideValue() const;
  double GetBleedOutsideValue() const;
  double GetMarkOffset() const;
  void SetBleedTopValue(double inValue);
  void SetBleedBottomValue(double inValue);
  void SetBleedInsideValue(double inValue);
  void SetBleedOutsideValue(double inValue);
  void SetMarkOffset(double inValue);
  // Flags: true exactly when the stored text is "true"; written as "true" or "false".
  bool GetBleedSlugArea() const;
  bool GetPrintSpreads() const;
  // All printer's marks.
  bool GetPrinterMarks() const;
  // Crop marks.
  bool GetTrim() const;
  // Bleed marks.
  bool GetBleed() const;
  bool GetPrinterRegistration() const;
  bool GetColorBars() const;
  bool GetPageInfo() const;
  bool GetIncludeFilePackage() const;
  // Whether the user may adjust the options in the export dialog; never written.
  bool GetUserSettings() const;
  void SetBleedSlugArea(bool inValue);
  void SetPrintSpreads(bool inValue);
  void SetPrinterMarks(bool inValue);
  void SetTrim(bool inValue);
  void SetBleed(bool inValue);
  void SetPrinterRegistration(bool inValue);
  void SetColorBars(bool inValue);
  void SetPageInfo(bool inValue);
  void SetIncludeFilePackage(bool inValue);
  // 0, 1 or 2 by the stored name; 1 when absent or unrecognised.
  i32 GetMarkWeight() const;
  // The name of 0, 1 or 2; any other value writes "MarkWeight025".
  void SetMarkWeight(i32 inWeight);

  // The number printed as "%f" does in the C locale (six decimals, '.' as the separator), as ASCII text.
  static GString FormatDouble(double inValue);

private:
  bool GetFlag(const char* inKey) const;
  void SetFlag(const char* inKey, bool inValue);
  double GetNumber(const char* inKey) const;
  void SetNumber(const char* inKey, double inValue);
  // The index of the stored name in inNames (inCount of them); inDefault when absent or unrecognised.
  i32 GetName(const char* inKey, const char* const* inNames, i32 inCount, i32 inDefault) const;
  void SetName(const char* inKey, const char* const* inNames, i32 inCount, i32 inIndex, i32 inFallback);
  void SetText(const char* inKey, const GString& inValue);

  GPrefModule* mModule;
};
