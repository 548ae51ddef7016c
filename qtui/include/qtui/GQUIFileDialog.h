// GQUIFileDialog: the toolkit's open and save file choices over Qt's file dialogs.
#pragma once

#include <QString>

#include "core/GArray.h"

class GFileType;
class GPathName;
class GString;

// Static functions over QFileDialog's static getters, each parented on GQUI::GetDialogParent, without options or a
// selected-filter output, between the modal begin and end hooks (window id 0). No state; main thread only. Without
// a QApplication no dialog is shown and every choice ends as cancelled.
class GQUIFileDialog {
public:
  GQUIFileDialog() = delete;

  // One existing file of inTypes (empty: any file), starting in inDefaultFolder, or in the user's home folder when
  // that is empty. true with outPath := the choice (its POSIX path); false when cancelled, outPath untouched.
  static bool AskOpenFile(GPathName& outPath, const GString& inTitle, const GArray<const GFileType*>& inTypes,
                          const GPathName& inDefaultFolder);
  // AskOpenFile with the one type inType (null: any file).
  static bool AskOpenFileOfType(GPathName& outPath, const GString& inTitle, const GFileType* inType,
                                const GPathName& inDefaultFolder);
  // A file to save: outPath is cleared first; with a type, a proposed name without an extension gets "." and the
  // type's extension; the proposal is inFolder (the home folder when empty) and that name. true with outPath := the
  // answer as given (no extension added); false when cancelled, outPath empty.
  static bool AskSaveFileOfTypes(GPathName& outPath, const GString& inTitle, const GString& inProposedName,
                                 const GPathName& inFolder, const GFileType* inType);
  // AskSaveFileOfTypes in the home folder.
  static bool AskSaveFile(GPathName& outPath, const GString& inTitle, const GString& inProposedName,
                          const GFileType* inType);
  // The filter text of inTypes: the types grouped by description, in the slot order of a hash map of the
  // descriptions (7 slots at first), separated by ";;", each group "Description (*.a *.b)" with its extensions in
  // the order of the types; empty for no types.
  static QString MakeFilter(const GArray<const GFileType*>& inTypes);
};
