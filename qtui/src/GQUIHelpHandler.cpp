// The hover help's registry of help views, its queue of records and the showing of due texts.
#include "qtui/GQUIHelpHandler.h"

#include <cmath>
#include <memory>

#include <QObject>
#include <QWidget>

#include "core/GHashMap.h"
#include "qtui/GQUIHelpHandlerListener.h"
#include "qtui/GQUIHelpHandlerTimeIdler.h"
#include "qtui/GQUIString.h"

namespace {

using Record = GQUIHelpHandler::Record;

// What lives from Init to Terminate.
struct HelpState {
  GQUIHelpHandlerListener* mListener = nullptr;
  // Containers and their records (owned; deleted by DeleteRecord).
  GHashMap<QWidget*, Record*> mRegistry;
  GArray<Record*> mQueue;
  GQUIHelpHandlerTimeIdler* mIdler = nullptr;
  // Records of containers deleted while the queue was being shown; deleted after that walk.
  GArray<Record*> mRetired;
  i32 mShowing = 0;
  // The context of the destroyed connections of containers.
  QObject mWatcher;

  ~HelpState() {
    for (i32 slot = 0; slot < mRegistry.mCapacity; ++slot) {
      if (mRegistry.IsUsed(slot))
        delete mRegistry.ValueAt(slot);
    }
    for (i32 i = 0; i < mRetired.mCount; ++i)
      delete mRetired[i];
  }
};

HelpState* sState = nullptr;

// The record of the nearest registered container from inWidget up through its parents, or null (also before
// Init).
Record* FindOwningRecord(QWidget* inWidget, QWidget** outContainer) {
  if (sState == nullptr)
    return nullptr;
  for (QWidget* widget = inWidget; widget != nullptr; widget = widget->parentWidget()) {
    if (Record* record = sState->mRegistry.Get(widget)) {
      *outContainer = widget;
      return record;
    }
  }
  return nullptr;
}

// A record that leaves the registry leaves the queue and is deleted, after the walk over the queue when one runs.
void DeleteRecord(Record* inRecord) {
  GQUIHelpHandler::Dequeue(inRecord);
  if (sState->mShowing > 0) {
    sState->mRetired.Append(inRecord);
    return;
  }
  delete inRecord;
}

// A registered container is being deleted: its record leaves the registry.
void ForgetContainer(QWidget* inContainer) {
  Record* record = sState->mRegistry.Get(inContainer);
  if (record == nullptr)
    return;
  sState->mRegistry.Remove(inContainer);
  DeleteRecord(record);
}

// Puts inText into the help view, unless the view is gone.
void ShowText(const QPointer<QTextEdit>& inView, const GString& inText) {
  if (inView.isNull())
    return;
  QString text;
  inView->setText(GQUIString::FromGString(text, inText));
}

void DeleteTimeIdler() {
  delete sState->mIdler;
  sState->mIdler = nullptr;
}

}  // namespace

GQUIHelpHandler::Record::Record(QTextEdit* inHelpView, u32 inDelay) : mHelpView(inHelpView), mDelay(inDelay) {}

i32 GQUIHelpHandler::Record::PopText() {
  if (mTexts.mCount > 0) {
    mTexts.RemoveAt(mTexts.mCount - 1);
    mWidgets.RemoveAt(mWidgets.mCount - 1);
  }
  if (mTexts.mCount > 0)
    mStopwatch.Restart();
  else
    mStopwatch.Stop();
  return mTexts.mCount;
}

i32 GQUIHelpHandler::Record::ShowIfDue() {
  // Whole milliseconds, rounded, so that the sum of clock readings in seconds does not miss a due time by a hair.
  if (std::llround(mStopwatch.GetElapsed() * 1000.0) < static_cast<long long>(mDelay))
    return 1;
  mStopwatch.Stop();
  if (mTexts.mCount > 0)
    ShowText(mHelpView, mTexts[mTexts.mCount - 1]);
  return 0;
}

void GQUIHelpHandler::Init() {
  if (sState == nullptr)
    sState = new HelpState;
  if (sState->mListener == nullptr)
    sState->mListener = new GQUIHelpHandlerListener;
}

void GQUIHelpHandler::Terminate() {
  if (sState == nullptr)
    return;
  HelpState* state = sState;
  delete state->mListener;
  state->mListener = nullptr;
  DeleteTimeIdler();
  sState = nullptr;
  delete state;
}

void GQUIHelpHandler::RegisterHelpView(QWidget* inContainer, QTextEdit* inView, u32 inDelay) {
  if (sState == nullptr)
    return;
  auto record = std::make_unique<Record>(inView, inDelay);
  Record* earlier = sState->mRegistry.Get(inContainer);
  sState->mRegistry.Insert(inContainer, record.get());
  record.release();
  if (earlier != nullptr) {
    DeleteRecord(earlier);
    return;
  }
  QObject::connect(inContainer, &QObject::destroyed, &sState->mWatcher,
                   [inContainer] { ForgetContainer(inContainer); });
}

void GQUIHelpHandler::RegisterWidget(QWidget* inWidget, const GString& inText) {
  if (sState == nullptr)
    return;
  sState->mListener->RegisterWidget(inWidget, inText);
}

void GQUIHelpHandler::ShowHelp(QWidget* inWidget, const GString& inText) {
  QWidget* container = nullptr;
  Record* record = FindOwningRecord(inWidget, &container);
  if (record == nullptr)
    return;
  if (container->window()->windowModality() == Qt::NonModal) {
    record->mStopwatch.Restart();
    record->mTexts.Append(inText);
    record->mWidgets.Append(inWidget);
    Enqueue(record);
    return;
  }
  Dequeue(record);
  ShowText(record->mHelpView, inText);
}

void GQUIHelpHandler::HideHelp(QWidget* inWidget) {
  QWidget* container = nullptr;
  Record* record = FindOwningRecord(inWidget, &container);
  if (record == nullptr)
    return;
  if (record->PopText() == 0)
    Dequeue(record);
  else
    Enqueue(record);
}

void GQUIHelpHandler::Enqueue(Record* inRecord) {
  if (sState == nullptr)
    return;
  sState->mQueue.AddUnique(inRecord);
  if (sState->mQueue.mCount > 0 && sState->mIdler == nullptr)
    sState->mIdler = new GQUIHelpHandlerTimeIdler(&GQUIHelpHandler::OnIdle);
}

void GQUIHelpHandler::Dequeue(Record* inRecord) {
  if (sState == nullptr)
    return;
  sState->mQueue.Remove(inRecord);
  if (sState->mQueue.mCount == 0)
    DeleteTimeIdler();
}

void GQUIHelpHandler::OnIdle() {
  if (sState == nullptr)
    return;
  ++sState->mShowing;
  for (GArrayIterator<Record*> it(sState->mQueue); it.Next();) {
    Record* record = it.Get();
    if (record->ShowIfDue() == 0)
      Dequeue(record);
  }
  if (--sState->mShowing == 0) {
    for (i32 i = 0; i < sState->mRetired.mCount; ++i)
      delete sState->mRetired[i];
    sState->mRetired.RemoveAll();
  }
  if (sState->mQueue.mCount == 0)
    DeleteTimeIdler();
}

void GQUIHelpHandler::ForgetWidget(QWidget* inWidget) {
  if (sState == nullptr)
    return;
  for (i32 slot = 0; slot < sState->mRegistry.mCapacity; ++slot) {
    if (!sState->mRegistry.IsUsed(slot))
      continue;
    Record* record = sState->mRegistry.ValueAt(slot);
    for (i32 i = record->mWidgets.mCount - 1; i >= 0; --i) {
      if (record->mWidgets[i] != inWidget)
        continue;
      record->mWidgets.RemoveAt(i);
      record->mTexts.RemoveAt(i);
    }
    if (record->mTexts.mCount == 0)
      Dequeue(record);
  }
}

GQUIHelpHandlerListener* GQUIHelpHandler::GetListener() { return sState == nullptr ? nullptr : sState->mListener; }

GQUIHelpHandlerTimeIdler* GQUIHelpHandler::GetTimeIdler() { return sState == nullptr ? nullptr : sState->mIdler; }

i32 GQUIHelpHandler::GetQueueCount() { return sState == nullptr ? 0 : sState->mQueue.mCount; }

GQUIHelpHandler::Record* GQUIHelpHandler::FindRecord(QWidget* inContainer) {
  return sState == nullptr ? nullptr : sState->mRegistry.Get(inContainer);
}
