// GUserMessageHandler: runs queued user-message jobs on the idle signal.
#pragma once

#include "core/GArray.h"
#include "core/GEmptyMessage.h"
#include "core/GMutex.h"
#include "core/GReceiver.h"

class GUserMessageJob;

// One instance lives between the framework's start and stop. Jobs wait in arrival order in a queue guarded by
// a recursive mutex; they run and are released outside it, so a job may queue further jobs. The handler
// listens to the idle signal only while jobs wait.
class GUserMessageHandler : public GReceiver<GEmptyMessage> {
public:
  // The idle signal (GEmptyMessage).
  static constexpr u32 kIdleSignalID = 100;

  // Makes the instance (empty queue, subscribed to nothing), replacing and deleting an earlier one.
  static void CreateInstance();
  // Deletes the instance, if any, and forgets it.
  static void DeleteInstance();
  // The instance, or null.
  static GUserMessageHandler* GetInstance();

  // Appends inJob, which the queue takes over, and subscribes to the idle signal when the queue was empty.
  // Any thread.
  void AddJob(GUserMessageJob* inJob);

  // On the idle signal: runs and releases the queued jobs in order until the queue is empty, then
  // unsubscribes from the idle signal. Other ids are ignored. A job's exception releases that job and passes
  // on with the queue's mutex free; the jobs behind it stay queued.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

private:
  GUserMessageHandler() = default;
  // Releases the jobs still queued, last to first; the receiver then unsubscribes from everything.
  ~GUserMessageHandler() override;

  GMutex mQueueMutex;
  GArray<GUserMessageJob*> mQueue;
};
