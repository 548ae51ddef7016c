// GRVXPresetInstaller: a Sendricor's Adobe PDF preset installed under a name of its own for the save action.
#pragma once

#include <functional>

#include "core/GArray.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"
#include "plugin/GSendricorUtils.h"

class GRVXSmartPathName;

// Copies a preset (a Sendricor's printer file) into the user's Adobe PDF settings folder under a unique name
// made from "Vorlund_Sendricor_PDF.joboptions", makes the copy read-only for the user and names it for the save
// action. The copy is owned by a GRVXSmartPathName, so it goes with the installer (or, after a crash, at the
// next start or stop of the plug-in). Failures are kept as the error text and never thrown; a failed install
// gives up its copy, so no preset name is ever handed out for an empty or partial one. No lock: the host's main
// thread only.
class GRVXPresetInstaller {
public:
  // The save action's preset table: Sendricor name to installer. The table's holder deletes the installers.
  using Table = GHashMap<GString, GRVXPresetInstaller*>;
  // Extracts the printer file of a Sendricor, handing out the owner of what it extracted into (left empty for a
  // file that needs none); false when it has none.
  using PrinterFileSource = std::function<bool(const GString& inName, GPathName& outPrinterFile,
                                               GSendricorUtils::ExtractionFolder& outFolder)>;

  // Makes a unique target in the settings folder (the folder, when missing, not writable by group or others)
  // and installs inPrinterFile there. Never throws: a failure sets the error text, and one before the target
  // exists leaves the installer without a copy and not attempted.
  explicit GRVXPresetInstaller(const GPathName& inPrinterFile);
  // Deletes the installed copy.
  virtual ~GRVXPresetInstaller();
  GRVXPresetInstaller(const GRVXPresetInstaller&) = delete;
  GRVXPresetInstaller& operator=(const GRVXPresetInstaller&) = delete;

  // Copies inPrinterFile over the installed copy (aliases resolved) and takes away the write right of the
  // class the current user falls in. True on success; on failure the error text is set, the copy is deleted
  // and false returned. Without an installed copy it returns false and sets nothing.
  bool Install(const GPathName& inPrinterFile);
  // The name the save action knows the preset by: the copy's base name, in square brackets when the user may
  // not write the copy (or that cannot be told); empty when there is no whole installed copy.
  GString GetPresetName() const;

  // The message text of the last failure; empty when there was none.
  const GString& GetError() const { return mError; }
  // Whether an install was attempted (a target had been made).
  bool WasAttempted() const { return mAttempted; }
  // The installed copy's path; empty when there is none.
  GPathName GetInstalledPath() const;

  // Brings the table in line with the plug-in Sendricors of the registry, extracting each one's printer file anew
  // (GSendricorUtils); see the form below.
  static void UpdateTable(Table& ioTable);
  // Brings the table in line with inNames (the plug-in Sendricors, in registry order), each printer file taken
  // from inSource anew: a name whose printer file cannot be had is skipped, a name already in the table keeps
  // its installer, a new name takes the installer of a departed Sendricor that never attempted an install (in
  // table order; nothing is installed then) or else a new installer; departed Sendricors whose install was
  // attempted are deleted with their copies. An exception of inSource counts as no printer file. What was
  // extracted for a name goes before the next name's turn: once its installer has copied it, or at once when
  // it is not installed.
  static void UpdateTable(Table& ioTable, const GArray<GString>& inNames, const PrinterFileSource& inSource);

  // The user's Adobe PDF settings folder (Application Support + "Adobe/Adobe PDF/Settings"), computed on the
  // first call that succeeds and kept for the process. Errors of the computation pass out.
  static const GPathName& GetSettingsFolder();

private:
  // Makes the settings folder and its missing parents, each not writable by group or others.
  static void MakeSettingsFolder(const GPathName& inFolder);

  bool mAttempted;
  bool mOwns;
  // Exists only after an install into it succeeded.
  GRVXSmartPathName* mInstalled;
  GString mError;
};
