// The part of the system that the stand-in Printer Processor runs on, started for the process's life.
#pragma once

namespace ppstandin {

// Starts the framework and the link's naming layer; stops them in reverse order. One object per process, made
// first thing in main.
class FrameworkStart {
public:
  FrameworkStart();
  ~FrameworkStart();
  FrameworkStart(const FrameworkStart&) = delete;
  FrameworkStart& operator=(const FrameworkStart&) = delete;
};

}  // namespace ppstandin
