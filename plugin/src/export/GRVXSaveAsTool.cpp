// GRVXSaveAsTool: what the export dialog drives: the current request, its sending and the submission.
#include "plugin/GRVXSaveAsTool.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GPathName.h"
#include "core/GSignal.h"
#include "core/GStringTables.h"
#include "core/GUserMessage.h"
#include "plugin/GCSPUStringIDs.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsProperties.h"
#include "plugin/GSendricorUtils.h"
#include "pplink/GPPClientModule.h"
#include "qtui/GQUIUserMessage.h"
#include "text/QtText.h"

namespace {

// The last package cache number that takes a plain path, and the one number below it that takes a URL.
constexpr i32 kLastPlainPathCacheNumber = 637639;
constexpr i32 kURLCacheNumber = 666;

GString LookedUp(u32 inID) {
  GString text;
  GStringTables::LookupString(inID, text);
  return text;
}

void ShowError(const GString& inText) {
  GUserMessage::GetInstance().ShowError(LookedUp(GCSPUStringID::kExportToSendricorError), inText);
}

// The message for a PDF that no Printer Processor took: one that may still arrive (it could not be taken back)
// says so; otherwise, when the link did not start, with the error that stopped it on a line of its own.
GString NotDelivered(bool inMayArrive) {
  if (inMayArrive)
    return LookedUp(GCSPUStringID::kJobMayArrive);
  GString text = LookedUp(GCSPUStringID::kCantLaunchSendricor);
  GString why;
  if (GPPClientModule::GetStartError(why)) {
    text += GString("\n");
    text += why;
  }
  return text;
}

// Shows the exception being handled, inside a catch block, as "Export to Sendricor error": a GException with its
// full message, anything else as the unknown error.
void ShowHandledFailure() noexcept {
  GConsumeError<GAnyError>("the title could not be made; nothing may leave the tool into the dialog's handler",
                           [] { GQUIShowFailure(LookedUp(GCSPUStringID::kExportToSendricorError), GError::kUnknown); });
}

}  // namespace

GRVXSaveAsTool::GRVXSaveAsTool(GRVXSaveAsAction& inAction, const GRVXFeatureSet& inFeatureSet)
    : mOwnsRequest(false), mRequest(nullptr), mAction(inAction), mFeatureSet(inFeatureSet) {
  mAction.Attach(this, 0);
}

GRVXSaveAsTool::~GRVXSaveAsTool() {
  mAction.Detach(this);
  if (mOwnsRequest)
    delete mRequest;
}

void GRVXSaveAsTool::SetSendricor(const GString& inName) {
  GRVXSaveAsProperties* request = new GRVXSaveAsProperties(inName);
  if (mOwnsRequest)
    delete mRequest;
  mRequest = request;
  mOwnsRequest = true;
}

GPluginSettings& GRVXSaveAsTool::GetPluginSettings() { return mRequest->GetPluginSettings(); }

void GRVXSaveAsTool::SetPageRange(const GString& inText) {
  if (mRequest != nullptr)
    mRequest->SetPageRange(1, inText);
}

int GRVXSaveAsTool::Send() {
  if (mRequest == nullptr)
    return 1;
  try {
    GSignal<GRVXSaveAsProperties>::GetSignal(GRVXSaveAsAction::kExportSignal)->Send(*mRequest);
  } catch (...) {
    // The signal could not be made, or a receiver failed: the user hears of it here, as of the export's own
    // failures in Update.
    ShowHandledFailure();
    return 1;
  }
  return 0;
}

void GRVXSaveAsTool::Update(GSubjectT<>* inSubject, int inCode) {
  if (inSubject != static_cast<GSubjectT<>*>(&mAction))
    return;
  try {
    if (inCode == GRVXSaveAsAction::kExportFailed)
      ShowError(mAction.GetLastError());
    else if (inCode == GRVXSaveAsAction::kExportDone)
      Submit();
  } catch (...) {
    ShowHandledFailure();
  }
}

void GRVXSaveAsTool::Submit() {
  const GString& name = mRequest != nullptr ? mRequest->GetSendricorName() : mAction.GetCurrentSendricorName();
  bool mayArrive = false;
  if (!GSendricorUtils::SubmitToPrinterProcessor(name, mAction.GetOutputPDFPath(), &mayArrive)) {
    ShowError(NotDelivered(mayArrive));
    return;
  }
  const GRVXSaveAsProperties* request = mRequest != nullptr ? mRequest : mAction.GetRequest();
  if (request == nullptr || !request->GetConstPluginSettings().GetIncludeFilePackage())
    return;
  // A host that made no package leaves nothing to hand on.
  if (mAction.GetPackagePath().IsEmpty())
    return;
  GPathName job;
  job.SetPathString(MakePackageJobPath(mAction.GetPackagePath().GetPOSIXPath(), request->GetCacheNumber()));
  if (!GSendricorUtils::SubmitToPrinterProcessor(name, job, &mayArrive))
    ShowError(NotDelivered(mayArrive));
}

GString GRVXSaveAsTool::MakePackageJobPath(const GString& inPackagePath, i32 inCacheNumber) {
  if (inCacheNumber <= kLastPlainPathCacheNumber && inCacheNumber != kURLCacheNumber)
    return inPackagePath;
  QUrl url;
  url.setScheme(QString::fromLatin1(kFileScheme));
  url.setPath(QtText::FromGString(inPackagePath), QUrl::DecodedMode);
  QUrlQuery query;
  query.addQueryItem(QString::fromLatin1(kPackageQueryKey), QStringLiteral("true"));
  url.setQuery(query);
  const QByteArray encoded = url.toString(QUrl::FullyEncoded).toLatin1();
  return GString(GBuffer(encoded.constData(), encoded.size()), GASCIIEncoding::GetInstance(), true);
}
