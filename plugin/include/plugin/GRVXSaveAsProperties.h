// GRVXSaveAsProperties: one export request, the payload of the export signals.
#pragma once

#include <memory>

#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPluginSettings;
class GPrefMemoryModule;
class GRVXSmartPathName;

// What one export asks for: the Sendricor, its PDF preset extracted from its package (the printer file), the
// package's project settings in a module of its own with the plug-in settings over it, the page range and the
// cache number of the Sendricor's cache folder. A copy carries its own copy of the settings, so changing the one
// leaves the other as it was.
//
// The request made for a Sendricor owns the extraction folder of its printer file, which goes with it. A copy
// names the same printer file but does not own it: the file is there while the request it was copied from lives
// (the export dialog's request outlives every export it sends, since a send runs the export before it returns).
// One thread.
class GRVXSaveAsProperties {
public:
  // Loads the Sendricor's printer file, settings and cache number from its package; a Sendricor that cannot be
  // loaded leaves the printer file empty, no extraction folder and the settings empty (every plug-in setting
  // reads its default). Page range off with empty text.
  explicit GRVXSaveAsProperties(const GString& inSendricorName);
  // Copies the name, printer file (not its folder), page range and cache number, and every section, key and
  // value of the source's settings into a new module of its own.
  GRVXSaveAsProperties(const GRVXSaveAsProperties& inSource);
  GRVXSaveAsProperties& operator=(const GRVXSaveAsProperties&) = delete;
  // Flushes the settings module, then deletes the plug-in settings and the module, and the extraction folder
  // when this request owns it.
  ~GRVXSaveAsProperties();

  GPluginSettings& GetPluginSettings() { return *mPluginSettings; }
  const GPluginSettings& GetConstPluginSettings() const { return *mPluginSettings; }
  // The module that holds the package's project settings.
  GPrefMemoryModule& GetSettingsModule() const { return *mSettingsModule; }

  const GString& GetSendricorName() const { return mSendricorName; }
  const GPathName& GetPrinterFile() const { return mPrinterFile; }
  // 1 when a page range was chosen, 0 for all pages; the text as typed in the dialog.
  i32 GetPageRangeFlag() const { return mPageRangeFlag; }
  const GString& GetPageRangeText() const { return mPageRangeText; }
  void SetPageRange(i32 inFlag, const GString& inText);
  // The number of the Sendricor's cache folder; 0 until loaded.
  i32 GetCacheNumber() const { return mCacheNumber; }

private:
  GString mSendricorName;
  GPathName mPrinterFile;
  // Null in a copy and after a failed load.
  std::unique_ptr<GRVXSmartPathName> mPrinterFolder;
  GPrefMemoryModule* mSettingsModule;
  GPluginSettings* mPluginSettings;
  i32 mPageRangeFlag;
  GString mPageRangeText;
  i32 mCacheNumber;
};
