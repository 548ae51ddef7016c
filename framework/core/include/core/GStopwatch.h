// GStopwatch: elapsed seconds on the system's monotonic clock.
#pragma once

// A plain value {start, accumulated, running}: Start and Stop add up running intervals, Restart begins
// again from 0. The clock is the system's up-time (it stands still while the machine sleeps), or the test
// clock when one is set. No lock: one stopwatch is used by one thread at a time.
class GStopwatch {
public:
  // A clock reading in seconds.
  using Clock = double (*)();

  GStopwatch() : mStart(0.0), mAccumulated(0.0), mRunning(false) {}

  // Starts the clock when it is not running.
  void Start();
  // Stops it when running, adding the interval since the start.
  void Stop();
  // Running from 0 again.
  void Restart();
  // The accumulated seconds, plus the current interval while running.
  double GetElapsed() const;
  bool IsRunning() const { return mRunning; }

  // The clock all stopwatches read: the test clock when set, else the system's up-time in seconds.
  static double GetCurrentTime();
  // Makes every stopwatch read inClock; null restores the system's clock. For tests; set it before the
  // stopwatches that are to use it start.
  static void SetClock(Clock inClock);
  // The system's up-time in seconds (defined by the platform layer).
  static double GetUpTime();

private:
  double mStart;
  double mAccumulated;
  bool mRunning;
};
