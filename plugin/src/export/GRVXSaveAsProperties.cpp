// GRVXSaveAsProperties: one export request, the payload of the export signals.
#include "plugin/GRVXSaveAsProperties.h"

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GPrefMemoryModule.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXSmartPathName.h"
#include "plugin/GSendricorUtils.h"

// A Sendricor that loads fills the printer file, its extraction folder, the settings and the cache
// number, and the constructor is done. On a failed load, LoadSendricor may still have handed out a
// printer file, or copied settings without one, because Extract keeps either part alone. The lines
// below undo both parts.
GRVXSaveAsProperties::GRVXSaveAsProperties(const GString& inSendricorName)
    : mSendricorName(inSendricorName),
      mSettingsModule(new GPrefMemoryModule()),
      mPluginSettings(new GPluginSettings(mSettingsModule)),
      mPageRangeFlag(0),
      mCacheNumber(0) {
  // A Sendricor that cannot be loaded is no error here: its settings read their defaults, and the export
  // finds out that its preset cannot be had.
  if (GSendricorUtils::LoadSendricor(mSendricorName, mPrinterFile, mPrinterFolder, *mSettingsModule, mCacheNumber))
    return;
  // The path and the owner of the extraction folder are dropped, so that no half-loaded preset is
  // offered.
  mPrinterFile = GPathName();
  mPrinterFolder.reset();
  // Every section a partial load copied into the module is removed, so that each setting reads its
  // default.
  GArray<GBuffer> sections;
  mSettingsModule->GetSections(sections);
  for (i32 i = 0; i < sections.mCount; ++i)
    mSettingsModule->RemoveSection(sections[i]);
}

// The copy takes the printer file's path but not mPrinterFolder, which stays with the source
// alone. The settings are copied into a module of its own.
GRVXSaveAsProperties::GRVXSaveAsProperties(const GRVXSaveAsProperties& inSource)
    : mSendricorName(inSource.mSendricorName),
      mPrinterFile(inSource.mPrinterFile),
      mSettingsModule(new GPrefMemoryModule()),
      mPluginSettings(nullptr),
      mPageRangeFlag(inSource.mPageRangeFlag),
      mPageRangeText(inSource.mPageRangeText),
      mCacheNumber(inSource.mCacheNumber) {
  // If this block throws, the destructor never runs on the partly made object. The module it
  // allocated is therefore deleted here before the error goes on.
  try {
    mSettingsModule->CopyFrom(*inSource.mSettingsModule);
    mPluginSettings = new GPluginSettings(mSettingsModule);
  } catch (...) {
    delete mSettingsModule;
    throw;
  }
}

// The flush comes first, and a failure inside it is consumed so that nothing leaves the
// destructor. The settings made over the module are deleted before the module itself.
GRVXSaveAsProperties::~GRVXSaveAsProperties() {
  GConsumeError<GAnyError>("the module is deleted next: what it would have saved goes with it",
                           [this] { mSettingsModule->Flush(); });
  delete mPluginSettings;
  delete mSettingsModule;
}

void GRVXSaveAsProperties::SetPageRange(i32 inFlag, const GString& inText) {
  mPageRangeFlag = inFlag;
  mPageRangeText = inText;
}
