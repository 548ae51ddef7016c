// GUserMessageJob: work queued for the user-message handler.
#pragma once

// A job runs once on the main loop, then is released. The queue owns the job from its arrival to its release.
class GUserMessageJob {
public:
  GUserMessageJob() = default;
  virtual ~GUserMessageJob();
  GUserMessageJob(const GUserMessageJob&) = delete;
  GUserMessageJob& operator=(const GUserMessageJob&) = delete;

  // Does the job's work; may queue further jobs.
  virtual void Run() = 0;
  // Gives the job up after its run, or unrun when the handler is deleted. The base deletes it.
  virtual void Release();
};
