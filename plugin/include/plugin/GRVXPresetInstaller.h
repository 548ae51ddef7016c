// GRVXPresetInstaller: a Sendricor's Adobe PDF preset installed under a name of its own for the save action.
#pragma once

#include <functional>
#include <string>

#include "core/GArray.h"
#include "core/GFileStamp.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GRVXSmartPathName;

// Copies a preset (a Sendricor's printer file) into the user's Adobe PDF settings folder under a unique name
// made from "Vorlund_Sendricor_PDF.joboptions", makes the copy read-only for the user and names it for the save
// action. The copy is the user's alone from the moment it exists (made 0600, read and execute for the user once
// installed, never anything for group or others) in a folder that group and others cannot write. It is owned by
// a GRVXSmartPathName, so it goes with the installer (or, after a crash, at the next start or stop of the
// plug-in). Failures are kept as the error text and never thrown; a failed install gives up its copy, so no
// preset name is ever handed out for an empty or partial one. No lock: the host's main thread only.
class GRVXPresetInstaller {
public:
  // The save action's preset table: Sendricor name to installer. The table's holder deletes the installers.
  using Table = GHashMap<GString, GRVXPresetInstaller*>;
  // Where the table's presets come from (GSendricorUtils::GetPresetVersion and ReadPrinterFile): the version of a
  // Sendricor's preset, a text that changes whenever the preset may have changed (empty: it may change unseen),
  // false when the Sendricor has no package; and the preset's bytes, read into memory, false when it yields none.
  struct PresetSource {
    std::function<bool(const GString& inName, GString& outVersion)> mVersion;
    std::function<bool(const GString& inName, std::string& outBytes)> mRead;
  };

  // Makes a unique target in the settings folder (see GetSettingsFolder for the folder's rights) and installs
  // inPrinterFile there. Never throws: a failure sets the error text, and one before the target exists leaves the
  // installer without a copy and not attempted.
  explicit GRVXPresetInstaller(const GPathName& inPrinterFile);
  // Deletes the installed copy.
  virtual ~GRVXPresetInstaller();
  GRVXPresetInstaller(const GRVXPresetInstaller&) = delete;
  GRVXPresetInstaller& operator=(const GRVXPresetInstaller&) = delete;

  // Copies inPrinterFile over the installed copy (a link to it followed) and takes away the user's write right.
  // True on success; on failure the error text is set, the copy is deleted and false returned. Without an
  // installed copy it returns false and sets nothing.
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
  // Whether the installed copy was installed from the preset of inVersion (not empty) and is still as it was
  // written: the same file, neither changed nor gone.
  bool IsCurrent(const GString& inVersion) const;

  // Brings the table in line with the plug-in Sendricors of the registry, their presets from their packages
  // (GSendricorUtils); see the form below.
  static void UpdateTable(Table& ioTable);
  // Brings the table in line with inNames (the plug-in Sendricors, in registry order): a name without a package
  // is skipped; a name already in the table keeps its installer, which installs the preset again only when its
  // copy is not current (IsCurrent of the name's version; a copy that is gone gets a new installer); a new name
  // takes the installer of a departed Sendricor that never attempted an install (in table order, when its preset
  // can be read; nothing is installed then) or else a new installer; departed Sendricors whose install was
  // attempted are deleted with their copies. A preset is read from inSource only for a name that needs an
  // install, one at a time; a name whose preset cannot be read is skipped (an exception of inSource counts as
  // none), keeping an installer it had. Every new copy is listed before anything is written into it, all with
  // one flush of the preferences for the whole pass (none when nothing new is listed).
  static void UpdateTable(Table& ioTable, const GArray<GString>& inNames, const PresetSource& inSource);

  // The user's Adobe PDF settings folder (Application Support + "Adobe/Adobe PDF/Settings"), computed on the
  // first call that succeeds and kept for the process. Errors of the computation pass out.
  static const GPathName& GetSettingsFolder();

private:
  // Makes the target, listed without a flush (the table's pass flushes once); the name inName is the one the
  // error texts give.
  GRVXPresetInstaller(const GString& inName, bool inFlush);
  // Makes the settings folder and the target in it, listed (flushed with inFlush); a failure sets the error text.
  void MakeTarget(bool inFlush);
  // Writes inBytes over the installed copy, read-only for the user afterwards, and keeps inVersion and the copy's
  // stamp; on failure as Install.
  bool InstallBytes(const std::string& inBytes, const GString& inVersion);
  // Gives up the copy after a failed install.
  void DropCopy();
  // Makes the settings folder and its missing parents, each not writable by group or others; an existing one on
  // the way that another user owns (but root), or that is no folder, is refused (40064 in its context), one of
  // the user's that group or others may write loses that right.
  static void MakeSettingsFolder();

  bool mAttempted;
  bool mOwns;
  // Exists only after an install into it succeeded.
  GRVXSmartPathName* mInstalled;
  GString mError;
  // The Sendricor the error texts name; empty for an installer made from a printer file.
  GString mName;
  // What the copy was installed from, and the copy's stamp right after.
  GString mVersion;
  GFileStamp mCopyStamp;
};
