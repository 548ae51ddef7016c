// The name of the directory in which every process lists its mailboxes.
#pragma once

#include "core/GBuffer.h"

// The mailbox directory; here only the rule by which its block is named.
class GIPCDirectory {
public:
  // The directory's block name: "GIPC_PP" for variant 0, "GIPCTest_PP" for any other variant.
  static GBuffer MakeName(i32 inVariant);
};
