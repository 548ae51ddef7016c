// The block names of mailboxes.
#include "pplink/GIPCMessageQueue.h"

#include "core/GString.h"
#include "pplink/GIPCModule.h"

GIPCIdentifier GIPCMessageQueue::MakeName(i32 inPid, i32 inQueue)
{
  return GIPCModule::GetName(1) + GIPCIdentifier(GString(inPid)) + GIPCModule::GetName(101) +
         GIPCIdentifier(GString(inQueue));
}
