// Open and save file choices over Qt's file dialogs.
#include "qtui/GQUIFileDialog.h"

#include <memory>

#include <QDir>
#include <QFileDialog>

#include "core/GFileType.h"
#include "core/GHashMap.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"

namespace {

// Stores a non-empty answer as outPath's POSIX path; false for an empty answer (cancelled).
bool StoreAnswer(const QString& inAnswer, GPathName& outPath) {
  // Qt's file dialogs return an empty string on cancel. In that case outPath is left as it was.
  if (inAnswer.isEmpty())
    return false;
  GString text;
  outPath.SetPOSIXPath(GQUIString::ToGString(text, inAnswer, true));
  return true;
}

// A null type gives an empty array, which MakeFilter turns into an empty filter string.
GArray<const GFileType*> TypesOf(const GFileType* inType) {
  GArray<const GFileType*> types;
  if (inType != nullptr)
    types.Append(inType);
  return types;
}

}  // namespace

// Returns false without touching outPath when there is no widget application. Unlike the save
// path, outPath is not cleared first.
bool GQUIFileDialog::AskOpenFile(GPathName& outPath, const GString& inTitle, const GArray<const GFileType*>& inTypes,
                                 const GPathName& inDefaultFolder) {
  if (!GQUI::HasWidgetApplication())
    return false;
  QString caption;
  QString folder;
  // An empty default folder falls back to the user's home directory.
  if (inDefaultFolder.IsEmpty())
    folder = QDir::homePath();
  else
    GQUIString::FromNativePath(folder, inDefaultFolder);
  // The begin and end hooks bracket the modal dialog in a pair, both with 0, around the blocking
  // call.
  GQUI::CallModalBeginHook(0);
  const QString answer =
      QFileDialog::getOpenFileName(GQUI::GetDialogParent(), GQUIString::FromGString(caption, inTitle), folder,
                                   MakeFilter(inTypes), nullptr, QFileDialog::Options());
  GQUI::CallModalEndHook(0);
  return StoreAnswer(answer, outPath);
}

bool GQUIFileDialog::AskOpenFileOfType(GPathName& outPath, const GString& inTitle, const GFileType* inType,
                                       const GPathName& inDefaultFolder) {
  return AskOpenFile(outPath, inTitle, TypesOf(inType), inDefaultFolder);
}

// outPath is reset first, so every false return leaves it empty.
bool GQUIFileDialog::AskSaveFileOfTypes(GPathName& outPath, const GString& inTitle, const GString& inProposedName,
                                        const GPathName& inFolder, const GFileType* inType) {
  outPath = GPathName();
  if (!GQUI::HasWidgetApplication())
    return false;
  GString name = inProposedName;
  // Adds the type's extension only when the name has none and the type has one. Example: "report"
  // with extension "pdf" becomes "report.pdf"; "report.txt" stays as it is.
  if (inType != nullptr && GPathName(name).GetExtension().IsEmpty() && !inType->GetExtension().IsEmpty())
    name = name + GString(".") + inType->GetExtension();
  QString proposal;
  // With no folder, the proposal is the home path, '/', and the name. Otherwise it is the folder
  // joined with the name, as a native path.
  if (inFolder.IsEmpty()) {
    QString nameText;
    proposal = QDir::homePath() + QLatin1Char('/') + GQUIString::FromGString(nameText, name);
  } else {
    GQUIString::FromNativePath(proposal, GPathName(inFolder, GPathName(name)));
  }
  QString caption;
  GQUI::CallModalBeginHook(0);
  const QString answer =
      QFileDialog::getSaveFileName(GQUI::GetDialogParent(), GQUIString::FromGString(caption, inTitle), proposal,
                                   MakeFilter(TypesOf(inType)), nullptr, QFileDialog::Options());
  GQUI::CallModalEndHook(0);
  return StoreAnswer(answer, outPath);
}

bool GQUIFileDialog::AskSaveFile(GPathName& outPath, const GString& inTitle, const GString& inProposedName,
                                 const GFileType* inType) {
  return AskSaveFileOfTypes(outPath, inTitle, inProposedName, GPathName(), inType);
}

// No types gives an empty filter.
QString GQUIFileDialog::MakeFilter(const GArray<const GFileType*>& inTypes) {
  if (inTypes.mCount == 0)
    return QString();
  // The description's extensions, in the order of the types.
  GHashMap<GString, GArray<GString>*, true> groups;
  for (i32 i = 0; i < inTypes.mCount; ++i) {
    const GString& description = inTypes[i]->GetDescription();
    GArray<GString>* extensions = groups.Get(description);
    if (extensions == nullptr) {
      // The new array is held by a unique_ptr until Insert returns, so an exception in Insert does
      // not leak it. After that, the map's slot holds the pointer.
      auto made = std::make_unique<GArray<GString>>();
      groups.Insert(description, made.get());
      extensions = made.release();
    }
    extensions->Append(inTypes[i]->GetExtension());
  }
  QString filter;
  QString text;
  // Groups come out in the map's slot order, not in the order of inTypes. Example: (Text, txt),
  // (Text, log) and (PDF, pdf) give "Text (*.txt *.log)" and "PDF (*.pdf)" joined by ";;", in
  // either order.
  for (i32 slot = 0; slot < groups.mCapacity; ++slot) {
    if (!groups.IsUsed(slot))
      continue;
    // ";;" goes only between groups, never before the first one.
    if (!filter.isEmpty())
      filter += QStringLiteral(";;");
    filter += GQUIString::FromGString(text, groups.KeyAt(slot)) + QStringLiteral(" (");
    const GArray<GString>& extensions = *groups.ValueAt(slot);
    for (i32 i = 0; i < extensions.mCount; ++i) {
      // Within a group, the patterns are separated by single spaces, in the order the types listed
      // them.
      if (i > 0)
        filter += QLatin1Char(' ');
      filter += QStringLiteral("*.") + GQUIString::FromGString(text, extensions[i]);
    }
    filter += QLatin1Char(')');
  }
  return filter;
}
