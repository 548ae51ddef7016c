// The dump of every string table into localised string files, switched on by a control file.
#include "core/GStringTables.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "GStringTablesState.h"
#include "core/GASCIIEncoding.h"
#include "core/GConsumeError.h"
#include "core/GDateTime.h"
#include "core/GEncoding.h"
#include "core/GException.h"
#include "core/GFileOutStream.h"
#include "core/GFileSystem.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPathName.h"
#include "core/GPlatformEncoding.h"
#include "core/GPrefFileModule.h"
#include "core/GProcessInfo.h"
#include "core/GSpecialFolderID.h"
#include "core/GText2BinStream.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {

GString& DumpFilePrefix() {
  static GString prefix;
  return prefix;
}

// The place of an encoding in the order of the groups: the encodings the string files name, then any other
// encoding, then the texts without one.
i32 GroupRank(GEncoding* inEncoding) {
  if (inEncoding == nullptr)
    return 6;
  GEncoding* const known[] = {GWinAnsiEncoding::GetInstance(), GMacRomanEncoding::GetInstance(),
                              GUnicodeEncoding::GetInstance(), GUTF8Encoding::GetInstance(),
                              GPlatformEncoding::GetShiftJISEncoding()};
  for (i32 i = 0; i < 5; ++i) {
    if (inEncoding == known[i])
      return i;
  }
  return 5;
}

bool IsShiftJIS(GEncoding* inEncoding) {
  return inEncoding != nullptr && inEncoding == GPlatformEncoding::GetShiftJISEncoding();
}

// The encoding a group's file is written in: UTF-16 for texts without an encoding and for Shift-JIS texts.
GEncoding* FileEncoding(GEncoding* inGroup) {
  if (inGroup == nullptr || IsShiftJIS(inGroup))
    return GUnicodeEncoding::GetInstance();
  return inGroup;
}

// The encoding word of a group's header: the name under which the string file reader finds the encoding the
// file is written in, "Unknown" for the group without an encoding.
GString HeaderName(GEncoding* inGroup) {
  if (inGroup == nullptr)
    return GString("Unknown");
  GEncoding* written = FileEncoding(inGroup);
  if (written == GUTF8Encoding::GetInstance())
    return GString("UTF8Encoding");
  return GString(written->GetName(), GASCIIEncoding::GetInstance(), true);
}

bool Before(const GStringDumpRecord& inA, const GStringDumpRecord& inB) {
  const i32 rankA = GroupRank(inA.mEncoding);
  const i32 rankB = GroupRank(inB.mEncoding);
  if (rankA != rankB)
    return rankA < rankB;
  if (inA.mEncoding != inB.mEncoding) {
    // Two encodings outside the known ones: by name, then by object so that equal names stay apart.
    const GBuffer& nameA = inA.mEncoding->GetName();
    const GBuffer& nameB = inB.mEncoding->GetName();
    const std::string textA(reinterpret_cast<const char*>(nameA.mData), static_cast<size_t>(nameA.mLength));
    const std::string textB(reinterpret_cast<const char*>(nameB.mData), static_cast<size_t>(nameB.mLength));
    if (textA != textB)
      return textA < textB;
    return std::less<GEncoding*>()(inA.mEncoding, inB.mEncoding);
  }
  return inA.mID < inB.mID;
}

void WriteGroup(const GPathName& inPath, const GString& inLanguage, const GStringDumpRecord* inBegin,
                const GStringDumpRecord* inEnd) {
  GFileOutStream file(inPath, true);
  GText2BinStream text(file, FileEncoding(inBegin->mEncoding));
  GString header("StringTable ");
  header += inLanguage;
  header += GString(" ");
  header += HeaderName(inBegin->mEncoding);
  text.WriteText(header);
  text.WriteNewline();
  for (const GStringDumpRecord* record = inBegin; record != inEnd; ++record) {
    GString entry("\tString\t");
    entry += GString(static_cast<long long>(record->mID));
    entry += GString(",\t");
    text.WriteText(entry);
    text.WriteQuoted(record->mText);
    text.WriteNewline();
  }
  text.WriteText(GString("EndStringTable"));
  text.WriteNewline();
  text.Flush();
}

void WriteLanguage(const GPathName& inFolder, const GString& inLanguage, const GStringTable& inTable) {
  std::vector<GStringDumpRecord> records;
  records.reserve(static_cast<size_t>(inTable.mCount));
  for (i32 slot = 0; slot < inTable.mCapacity; ++slot) {
    if (inTable.IsUsed(slot))
      records.push_back({inTable.ValueAt(slot).mEncoding, inTable.KeyAt(slot), inTable.ValueAt(slot).mText});
  }
  std::sort(records.begin(), records.end(), Before);
  i32 group = 0;
  for (size_t first = 0; first < records.size(); ++group) {
    size_t last = first + 1;
    while (last < records.size() && records[last].mEncoding == records[first].mEncoding)
      ++last;
    GString name(DumpFilePrefix());
    name += GString("__StringFile_");
    name += inLanguage;
    name += GString("_");
    name += GString(group);
    name += GString(".lng");
    GPathName path(inFolder);
    path.AppendString(name);
    WriteGroup(path, inLanguage, records.data() + first, records.data() + last);
    first = last;
  }
}

}  // namespace

void GStringTables::SetDumpFilePrefix(const GString& inPrefix) { DumpFilePrefix() = inPrefix; }

bool GStringTables::FindDumpControlFile(GPathName& outFile) {
  GPathName folder = GFileSystem::GetSpecialFolder(kApplicationFolder).GetParent();
  // A special folder inside the bundle still leads to the folder that holds the bundle.
  const GString& text = folder.GetString();
  const i32 at = text.Find(GString(".app/"), 0);
  if (at > 0)
    folder = GPathName(text.Mid(0, at + 4)).GetParent();
  outFile = folder;
  outFile.AppendString(GString("VorlundStringFiles.prefs"));
  return GFileSystem::IsFileNoThrow(outFile);
}

void GStringTables::DumpStringFiles(const GString& inRunName) {
  const char* const kReason = "the dump is a translator's aid: one that fails takes nothing else down";
  GConsumeError<GException, std::exception>(kReason, [&] {
    GPathName control;
    if (!FindDumpControlFile(control))
      return;
    GProcessInfo* process = GProcessInfo::GetInstance();
    if (process == nullptr)
      return;
    GPrefFileModule prefs(control, GUnicodeEncoding::GetInstance());
    const GBuffer section("General");
    const GBuffer key("OutputFolder");
    GPathName output(prefs.GetValue(section, key));
    if (output.IsEmpty()) {
      output = control.GetParent();
      prefs.SetValue(section, key, output.GetString());
      prefs.Flush();
    }
    const GDateTime now(true);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " UTC_%02d%02d%04d_%02d%02d_%d", now.GetDay(), now.GetMonth(), now.GetYear(),
                  now.GetHour(), now.GetMinute(), process->GetCurrentProcessID());
    GString run("strings from run ");
    run += inRunName;
    run += GString(stamp);
    output.AppendString(GString("StringFiles"));
    output.AppendString(run);
    WriteStringFiles(output);
  });
}

void GStringTables::WriteStringFiles(const GPathName& inFolder) {
  const GStringTablesState* state = GetStringTablesState();
  if (state == nullptr)
    return;
  for (i32 slot = 0; slot < state->mTables.mCapacity; ++slot) {
    // A language is a part of its files' names: one that holds a separator (a string file may name any) would
    // put them into another folder, or above the dump's, so its table is left out.
    if (state->mTables.IsUsed(slot) && state->mTables.KeyAt(slot).Find(GString("/"), 0) < 0)
      WriteLanguage(inFolder, state->mTables.KeyAt(slot), *state->mTables.ValueAt(slot));
  }
}
