// Fuzz target: the plug-in's settings from outside text: a package's project settings (any bytes, decoded as the
// plug-in decodes them) read through GPluginSettings, and the same text as the plug-in's preferences file at the
// default level, purged through GCSPUSettings. Checked: every name reads as one of its values; what is read and
// written back reads back the same (numbers within the printed precision); the purge removes exactly the flag
// sections of the ids that are not kept, and nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GConsumeError.h"
#include "core/GEncoding.h"
#include "core/GException.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "plugin/GCSPUSettings.h"
#include "plugin/GPluginSettings.h"

namespace {

using Getter = double (GPluginSettings::*)() const;
using Setter = void (GPluginSettings::*)(double);
using FlagGetter = bool (GPluginSettings::*)() const;
using FlagSetter = void (GPluginSettings::*)(bool);

void CheckNumber(GPluginSettings& ioSettings, Getter inGet, Setter inSet) {
  const double value = (ioSettings.*inGet)();
  (ioSettings.*inSet)(value);
  const double back = (ioSettings.*inGet)();
  // Six decimals are written: the value comes back within half a unit of the last, and a rounding of its own.
  if (std::isfinite(value) && std::fabs(value) < 1e15)
    fuzz::Require(std::fabs(back - value) <= 5e-7 + std::fabs(value) * 5e-16, "a number that does not read back");
}

void CheckFlag(GPluginSettings& ioSettings, FlagGetter inGet, FlagSetter inSet) {
  const bool value = (ioSettings.*inGet)();
  (ioSettings.*inSet)(value);
  fuzz::Require((ioSettings.*inGet)() == value, "a flag that does not read back");
}

void CheckProjectSettings(GPrefMemoryModule& ioModule) {
  GPluginSettings settings(&ioModule);
  const i32 choice = settings.GetBleedChoice();
  const i32 weight = settings.GetMarkWeight();
  fuzz::Require(choice >= 0 && choice <= 2 && weight >= 0 && weight <= 2, "a name read as no value of its own");
  settings.SetBleedChoice(choice);
  settings.SetMarkWeight(weight);
  fuzz::Require(settings.GetBleedChoice() == choice && settings.GetMarkWeight() == weight,
                "a name that does not read back");
  for (const auto& [get, set] :
       {std::pair<Getter, Setter>{&GPluginSettings::GetBleedTopValue, &GPluginSettings::SetBleedTopValue},
        {&GPluginSettings::GetBleedBottomValue, &GPluginSettings::SetBleedBottomValue},
        {&GPluginSettings::GetBleedInsideValue, &GPluginSettings::SetBleedInsideValue},
        {&GPluginSettings::GetBleedOutsideValue, &GPluginSettings::SetBleedOutsideValue},
        {&GPluginSettings::GetMarkOffset, &GPluginSettings::SetMarkOffset}})
    CheckNumber(settings, get, set);
  for (const auto& [get, set] :
       {std::pair<FlagGetter, FlagSetter>{&GPluginSettings::GetBleedSlugArea, &GPluginSettings::SetBleedSlugArea},
        {&GPluginSettings::GetPrintSpreads, &GPluginSettings::SetPrintSpreads},
        {&GPluginSettings::GetPrinterMarks, &GPluginSettings::SetPrinterMarks},
        {&GPluginSettings::GetTrim, &GPluginSettings::SetTrim},
        {&GPluginSettings::GetBleed, &GPluginSettings::SetBleed},
        {&GPluginSettings::GetPrinterRegistration, &GPluginSettings::SetPrinterRegistration},
        {&GPluginSettings::GetColorBars, &GPluginSettings::SetColorBars},
        {&GPluginSettings::GetPageInfo, &GPluginSettings::SetPageInfo},
        {&GPluginSettings::GetIncludeFilePackage, &GPluginSettings::SetIncludeFilePackage}})
    CheckFlag(settings, get, set);
}

bool Contains(const GArray<GBuffer>& inList, const GBuffer& inName) {
  for (i32 index = 0; index < inList.mCount; ++index) {
    if (inList[index] == inName)
      return true;
  }
  return false;
}

void CheckPurge(const GString& inText) {
  GPrefs::Terminate();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule(inText), true);
  GArray<GBuffer> before;
  GPrefs::GetSectionsAtLevel(GPrefs::kDefaultLevel, before);
  // Every other flag section is kept.
  GArray<GBuffer> kept;
  GArray<GBuffer> gone;
  for (i32 index = 0; index < before.mCount; ++index) {
    if (!GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, before[index], GCSPUSettings::kIncludeFilePackageCheckedKey))
      continue;
    if (kept.mCount <= gone.mCount)
      kept.Append(before[index]);
    else
      gone.Append(before[index]);
  }
  GCSPUSettings::PurgeStaleEntries(kept);
  GArray<GBuffer> after;
  GPrefs::GetSectionsAtLevel(GPrefs::kDefaultLevel, after);
  for (i32 index = 0; index < before.mCount; ++index)
    fuzz::Require(Contains(after, before[index]) != Contains(gone, before[index]),
                  "a purge that removes a section it should keep or keeps one it should remove");
  fuzz::Require(after.mCount == before.mCount - gone.mCount, "a purge that makes sections");
  GPrefs::Terminate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    GBuffer bytes(inData, static_cast<i32>(inSize));
    GBufferUtils::PreprocessBytes(bytes);
    GString text;
    if (!GStringUtilities::DecodeText(bytes, text, GArray<GEncoding*>()))
      return;
    GPrefMemoryModule project(text);
    CheckProjectSettings(project);
    CheckPurge(text);
  });
  return 0;
}
