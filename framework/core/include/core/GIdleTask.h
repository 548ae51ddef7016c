// GIdleTask: background work done in short turns on idle ticks.
#pragma once

// A task registered with the idle-time manager, which does not own it.
class GIdleTask {
public:
  GIdleTask() = default;
  virtual ~GIdleTask();
  GIdleTask(const GIdleTask&) = delete;
  GIdleTask& operator=(const GIdleTask&) = delete;

  // Does one short slice of work; true to stay registered, false when finished.
  virtual bool Run() = 0;
};
