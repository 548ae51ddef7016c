// GAICSSaveAsAction: the Illustrator half of the export action, which plays the host's own save as PDF.
#pragma once

#include "core/GPathName.h"
#include "core/GString.h"
#include "illustrator/HostTypes.h"
#include "plugin/GRVXPresetInstaller.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsProperties.h"

// Turns one export request into one play of the host's action "adobe_saveDocumentAs" with the format
// "PDF File Format", the Sendricor's installed PDF preset and the request's options, writing the PDF where
// GRVXSaveAsAction::MakeOutputPath says. It keeps the preset installer of every usable Sendricor (the preset
// table, refreshed at construction and at every save) and turns host result codes into the last error text:
// "Plug-in Error: %1" with the code's text, none for success, none and the cancelled flag for a cancel; a page
// range that the host refused for pages the document does not have is told as such, with the document's page
// count (the artboard suite, acquired for that alone).
//
// There is one instance (GetInstance). The action manager, folders, file path and document suites are
// process-wide: the constructor acquires each one that is not held yet (a refused one stays missing, and the
// steps that need it fail without a host call), the destructor releases those held. The Unicode string and
// blocks suites are acquired for the output-path step alone. The parameter block exists only inside SavePDF and
// is deleted on every way out of it, exceptions included. Main thread only.
class GAICSSaveAsAction : public GRVXSaveAsAction {
public:
  // The singleton, made on the first call.
  static GAICSSaveAsAction* GetInstance();
  // Deletes the singleton and installs inAction (null at shutdown); installing the installed one changes nothing.
  static void SetInstance(GAICSSaveAsAction* inAction);

  // The base, an empty preset table, the suites not held yet, then the presets of the usable Sendricors. When
  // installing them throws, what was acquired and installed is given back before the exception passes on.
  GAICSSaveAsAction();
  // Releases the held suites (document, file path, folders, action manager) and deletes every installer.
  ~GAICSSaveAsAction() override;
  GAICSSaveAsAction(const GAICSSaveAsAction&) = delete;
  GAICSSaveAsAction& operator=(const GAICSSaveAsAction&) = delete;

  // Refreshes the preset table, then plays the save with a new parameter block: the PDF options of
  // inProperties, the output path in inOutputFolder and the Sendricor's preset. True when the host saved the
  // PDF. False with the last error set otherwise (none when the host's save was cancelled, the cancelled flag
  // set then); an exception on the way becomes the last error with its text.
  bool SavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) override;
  // This host makes no file package: true, and nothing done.
  bool SavePackage(const GPathName& inFolder) override;

protected:
  // The steps of a save into the parameter block; each reports its host codes and is true when it succeeded.
  // The PDF options: the first setter that fails ends them (reported as a failure of the plug-in's own).
  bool SetPDFParameters(const GRVXSaveAsProperties& inProperties);
  // The output path of the current document's name in inOutputFolder, set as 'name' and kept as the output PDF
  // path. MakeOutputPath's exceptions pass on.
  bool SetOutputPath(const GPathName& inOutputFolder);
  // The preset: 'optn' 0, then 'opnm' inPresetName in ASCII.
  bool SetPreset(const GString& inPresetName);
  // Sets the last error for a host code (see the class comment); a host code without a text of its own gives
  // "The host failed with error %1." with the code's characters and number, a failure of the plug-in's own "An
  // unknown error has occurred". 'EN?P' gives the error text of the current Sendricor's installer when it has
  // one.
  void ReportHostError(ASErr inCode);
  // After the host refused a save's parameters: when inRange (the page range typed) asks for a page that the
  // current document does not have, the last error says which and how many pages the document has. Nothing
  // changes when the document's pages cannot be counted or the range holds no such page.
  void ReportPagesNotInDocument(const GString& inRange);

  // The parameter block of the save under way; null between saves.
  AIActionParamValueRef mParameters;
  // Sendricor name to installer, owned.
  GRVXPresetInstaller::Table mPresetTable;

private:
  bool DoSavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder);
  void DeleteInstallers();
};
