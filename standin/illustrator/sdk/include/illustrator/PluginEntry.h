// The one entry point of a plug-in, the callers and selectors the host sends it, and the message blocks it reads.
#pragma once

#include "illustrator/HostTypes.h"
#include "illustrator/SPBasicSuite.h"

// Callers and selectors, compared as C strings.
constexpr char kSPInterfaceCaller[] = "SP Interface";
constexpr char kSPStartupSelector[] = "Startup";    // after loading: the plug-in starts and adds its items
constexpr char kSPShutdownSelector[] = "Shutdown";  // before unloading: the plug-in stops
constexpr char kAIMenuCaller[] = "AI Menu";
constexpr char kAIGoSelector[] = "AI Go";  // the user chose a menu item (an AIMenuMessage)

// The check word of every message block the host sends.
constexpr std::uint32_t kSPValidMessageCheck = static_cast<std::uint32_t>(FourCharCode("SPCk"));

// The common part of every message block, in this order:
//
//   field 1  mCheck    kSPValidMessageCheck
//   field 2  mSelf     the receiving plug-in's own reference (for SPAccessSuite and AIMenuSuite)
//   field 3  mGlobals  unused by this host, always null
//   field 4  mBasic    the basic suite, through which every other suite is acquired
//
// The block belongs to the host and lives for one call of PluginMain.
struct SPMessageData {
  std::uint32_t mCheck;
  SPPluginRef mSelf;
  void* mGlobals;
  const SPBasicSuite* mBasic;
};

// The message of caller "AI Menu": the common part, then the item that was chosen.
struct AIMenuMessage {
  SPMessageData mData;
  AIMenuItemHandle mMenuItem;
};

// PluginMain(caller, selector, message): the message points to an SPMessageData or to a block that begins with
// one. The result goes back to the host: 0 for success. Nothing may be thrown out of it.
using PluginMainProc = ASErr (*)(const char* inCaller, const char* inSelector, void* inMessage);

// The plug-in defines this function; it is the only symbol its library exports.
extern "C" __attribute__((visibility("default"))) ASErr PluginMain(const char* inCaller, const char* inSelector,
                                                                   void* inMessage);
