// The part of the system that the stand-in Printer Processor runs on, started for the process's life.
#include "FrameworkStart.h"

#include "core/GFramework.h"
#include "pplink/GIPCModule.h"

namespace ppstandin {

FrameworkStart::FrameworkStart() {
  GFramework::Init();
  GIPCModule::Init();
}

FrameworkStart::~FrameworkStart() {
  GIPCModule::Terminate();
  GFramework::Terminate();
}

}  // namespace ppstandin
