// GRVXSaveAsTool: what the export dialog drives: the current request, its sending and the submission.
#pragma once

#include "core/GObserverT.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPathName;
class GPluginSettings;
class GRVXFeatureSet;
class GRVXSaveAsAction;
class GRVXSaveAsProperties;

// Holds the request for the chosen Sendricor, sends it to the action as signal 106 and hears the outcome as an
// observer of the action: on success it submits the PDF (and the file package, when the request asks for one)
// to the Printer Processor; on failure it shows the action's last error. Nothing is thrown out of Update or Send:
// a failure there is shown as an error. Owns its request; the action and the feature set are not owned and must
// outlive it. Main thread only.
class GRVXSaveAsTool : public GObserverT<> {
public:
  // The query key of a package URL and the URL scheme.
  static constexpr const char* kPackageQueryKey = "isinddpkg";
  static constexpr const char* kFileScheme = "file";

  // Attaches itself to the action with priority 0.
  GRVXSaveAsTool(GRVXSaveAsAction& inAction, const GRVXFeatureSet& inFeatureSet);
  // Detaches from the action and deletes the request.
  ~GRVXSaveAsTool() override;

  using GObserverT<>::Update;
  // Answers the action only: 11 submits, 12 shows "Export to Sendricor error" with the action's last error,
  // anything else does nothing.
  void Update(GSubjectT<>* inSubject, int inCode) override;

  // A new request for the Sendricor (its package loaded), replacing the previous one.
  void SetSendricor(const GString& inName);
  // The current request's plug-in settings; a current request must exist.
  GPluginSettings& GetPluginSettings();
  // Page range on, with inText as typed, on the current request (nothing without one).
  void SetPageRange(const GString& inText);
  // Sends the current request as signal 106 (made when missing) and returns 0 once it is sent; the export and
  // its outcome have run by then. 1, and nothing sent, without a current request; 1 as well when the send
  // failed, which is shown as "Export to Sendricor error" with the failure's message (nothing is thrown).
  int Send();

  GRVXSaveAsProperties* GetRequest() const { return mRequest; }
  GRVXSaveAsAction& GetAction() const { return mAction; }
  const GRVXFeatureSet& GetFeatureSet() const { return mFeatureSet; }

  // What is submitted for a file package: its path as it is, or, for a cache number above 637639 or equal to
  // 666, the fully encoded "file" URL of the path with the query "isinddpkg=true".
  static GString MakePackageJobPath(const GString& inPackagePath, i32 inCacheNumber);

private:
  // The submission after a successful export.
  void Submit();

  bool mOwnsRequest;
  GRVXSaveAsProperties* mRequest;
  GRVXSaveAsAction& mAction;
  const GRVXFeatureSet& mFeatureSet;
};
