// The queue of user-message jobs, drained on the idle signal.
#include "core/GUserMessageHandler.h"

#include "core/GUserMessageJob.h"

namespace {

GUserMessageHandler* sHandler = nullptr;

// Releases a job on every way out of its run.
class JobReleaser {
public:
  explicit JobReleaser(GUserMessageJob* inJob) : mJob(inJob) {}
  ~JobReleaser() { mJob->Release(); }
  JobReleaser(const JobReleaser&) = delete;
  JobReleaser& operator=(const JobReleaser&) = delete;

private:
  GUserMessageJob* mJob;
};

}  // namespace

GUserMessageJob::~GUserMessageJob() = default;

void GUserMessageJob::Release() { delete this; }

void GUserMessageHandler::CreateInstance() {
  GUserMessageHandler* handler = new GUserMessageHandler();
  GUserMessageHandler* old = sHandler;
  sHandler = handler;
  delete old;
}

void GUserMessageHandler::DeleteInstance() {
  GUserMessageHandler* old = sHandler;
  sHandler = nullptr;
  delete old;
}

GUserMessageHandler* GUserMessageHandler::GetInstance() { return sHandler; }

GUserMessageHandler::~GUserMessageHandler() {
  GMutexLocker lock(mQueueMutex);
  for (i32 i = mQueue.mCount - 1; i >= 0; --i) {
    GUserMessageJob* job = mQueue[i];
    mQueue.RemoveAt(i);
    job->Release();
  }
}

void GUserMessageHandler::AddJob(GUserMessageJob* inJob) {
  bool wasEmpty;
  {
    GMutexLocker lock(mQueueMutex);
    wasEmpty = mQueue.mCount == 0;
    try {
      mQueue.Append(inJob);
    } catch (...) {
      inJob->Release();
      throw;
    }
  }
  // Outside the queue's lock: the receiver's and the signal's locks come first when the idle signal is sent.
  if (wasEmpty && !IsSubscribed(kIdleSignalID))
    Subscribe(kIdleSignalID);
}

void GUserMessageHandler::Receive(u32 inSignalID, const GEmptyMessage&) {
  if (inSignalID != kIdleSignalID)
    return;
  for (;;) {
    GUserMessageJob* job;
    {
      GMutexLocker lock(mQueueMutex);
      if (mQueue.mCount == 0) {
        Unsubscribe(kIdleSignalID);
        return;
      }
      job = mQueue[0];
      mQueue.RemoveAt(0);
    }
    JobReleaser releaser(job);
    job->Run();
  }
}
