// The block name of the mailbox directory.
#include "pplink/GIPCDirectory.h"

#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCModule.h"

GBuffer GIPCDirectory::MakeName(i32 inVariant)
{
  const GIPCIdentifier& directory = GIPCModule::GetName(inVariant == 0 ? 201 : 202);
  return (directory + GIPCIdentifier("_PP")).GetBuffer();
}
