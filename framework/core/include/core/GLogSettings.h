// GLogSettings: the switches of the framework's diagnostic channels, read from an optional switch file.
#pragma once

#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPathName;

// The switches of the log, assertion and detail channels: whether each writes, whether each also raises an
// assertion, how written lines are indented and prefixed, whether location and time are added, and flag
// words per category (bit 0 log, bit 1 assert). The defaults apply unless the switch file
// <debug folder>/<base name of this module's file>.tpr says otherwise; it is in the preferences text format,
// with the section "Defaults" for the switches and one section per category with the keys "Log" and "Assert".
// One instance is installed while the framework runs; no lock (made and deleted by the framework's start and
// stop).
class GLogSettings {
public:
  // Category flag bits.
  static constexpr i32 kCategoryLog = 1;
  static constexpr i32 kCategoryAssert = 2;
  // The largest switch file that is read, in bytes.
  static constexpr u32 kSwitchFileLimit = 64 * 1024;

  // The defaults, then the switch file when it is an existing file. A switch file that cannot be read, or
  // that the reader rejects, leaves the defaults.
  GLogSettings();
  GLogSettings(const GLogSettings&) = delete;
  GLogSettings& operator=(const GLogSettings&) = delete;
  ~GLogSettings();

  // The path of the switch file (the file need not exist).
  static void GetSwitchFilePath(GPathName& outPath);
  // Applies the switch file at inPath over the current values: "Defaults" first, then every other section
  // as a category. A missing file changes nothing; so does a file that cannot be read, one that does not
  // begin with "#BEGINPREFS", and one with a stray word between its sections. The file is read only when it is
  // a regular file of the user running this program (or of root) that group and others may not write, of at
  // most kSwitchFileLimit bytes (GFileSystem::ReadOwnFile); any other (and one that cannot be read) is ignored
  // with one line on standard error that says why. A block that breaks (a
  // dictionary that does not read to its "#ENDDICT") ends the file there: the sections before it still
  // apply, it and everything after it do not.
  void LoadFile(const GPathName& inPath);

  // The installed settings; null while the framework is down.
  static GLogSettings* GetInstance();
  // Deletes the installed settings and installs inSettings (null allowed); installing the installed ones
  // again changes nothing.
  static void SetInstance(GLogSettings* inSettings);

  bool GetLog() const { return mLog; }
  bool GetLogAssert() const { return mLogAssert; }
  bool GetLogDetail() const { return mLogDetail; }
  bool GetAssertOnLog() const { return mAssertOnLog; }
  bool GetAssertOnAssert() const { return mAssertOnAssert; }
  bool GetAssertOnDetail() const { return mAssertOnDetail; }
  bool GetAlwaysUseNewFile() const { return mAlwaysUseNewFile; }
  const GBuffer& GetIndent() const { return mIndent; }
  const GBuffer& GetPrefix() const { return mPrefix; }
  bool GetLogLocation() const { return mLogLocation; }
  bool GetLogTime() const { return mLogTime; }
  // The categories: name bytes to their flag word.
  const GHashMap<GBuffer, int>& GetCategories() const { return mCategories; }

private:
  using Section = GHashMap<GString, GString>;

  // The value of inKey as a flag into ioField: "TRUE"/"1" and "FALSE"/"0" after upper-casing; a missing or
  // empty value, or any other word, keeps ioField.
  void ReadFlag(const Section& inSection, const char* inKey, bool& ioField) const;
  // The value of inKey as bytes of the system encoding into ioField; a missing or empty value keeps it.
  static void ReadText(const Section& inSection, const char* inKey, GBuffer& ioField);

  GHashMap<GBuffer, int> mCategories;
  GString mTrue1;
  GString mFalse0;
  GString mTrue;
  GString mFalse;
  bool mLog;
  bool mLogAssert;
  bool mLogDetail;
  bool mAssertOnLog;
  bool mAssertOnAssert;
  bool mAssertOnDetail;
  bool mAlwaysUseNewFile;
  GBuffer mIndent;
  GBuffer mPrefix;
  bool mLogLocation;
  bool mLogTime;
};
