// The basic types of the host interface that plug-ins compile against: result codes, four-character codes, the
// opaque references the host hands out, and the check that pins an operation to its place in a suite's table.
#pragma once

#include <cstddef>
#include <cstdint>

// Every host operation returns a 32-bit result: 0 for success, otherwise (mostly) a four-character code.
using ASErr = std::int32_t;
// A host boolean: 0 false, anything else true.
using ASBoolean = std::uint8_t;

// The 32-bit value of a four-character code, most significant byte first: FourCharCode("PARM") == 'PARM'.
constexpr std::int32_t FourCharCode(const char (&inText)[5]) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(inText[0])) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(inText[1])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(inText[2])) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(inText[3])));
}

// Result codes of the host. The plug-in tells them apart; any other non-zero code is a failure of unknown kind.
constexpr ASErr kNoErr = 0;
constexpr ASErr kCanceledErr = FourCharCode("STOP");        // the user cancelled
constexpr ASErr kUserCanceledErr = FourCharCode("stop");    // the user cancelled (lower-case form)
constexpr ASErr kNoDocumentErr = FourCharCode("DOC?");      // no current document
constexpr ASErr kPresetNotFoundErr = FourCharCode("EN?P");  // no Adobe PDF preset of that name
constexpr ASErr kOutOfMemoryErr = FourCharCode("!MEM");     // memory could not be had
constexpr ASErr kCantAcquireErr = FourCharCode("!Acq");     // a suite or a plug-in could not be acquired
constexpr ASErr kNotImplementedErr = FourCharCode("!IMP");  // the operation is not offered
constexpr ASErr kBadParameterErr = FourCharCode("PARM");    // a parameter is missing, unknown or out of range
// Codes of this host's own, for what the codes above do not name.
constexpr ASErr kFileWriteErr = FourCharCode("!WRT");     // an output file could not be written
constexpr ASErr kPluginThrewErr = FourCharCode("!EXC");   // the plug-in let an exception out of PluginMain
constexpr ASErr kHostInternalErr = FourCharCode("!HST");  // the host failed in a way of its own

// Opaque references. The host hands them out and checks them when they come back; a plug-in never looks inside.
struct SPPlugin;  // a loaded plug-in
using SPPluginRef = SPPlugin*;
struct SPAccess;  // a reference that keeps a plug-in loaded
using SPAccessRef = SPAccess*;
struct AIMenuItemOpaque;  // a menu item
using AIMenuItemHandle = AIMenuItemOpaque*;
struct AIUnicodeStringOpaque;  // a host Unicode string
using AIUnicodeStringRef = AIUnicodeStringOpaque*;
struct AIFilePathOpaque;  // a host file path object
using AIFilePathRef = AIFilePathOpaque*;
struct AIActionParamValueOpaque;  // an action parameter block
using AIActionParamValueRef = AIActionParamValueOpaque*;
using AIWindowRef = void*;               // the host's window, as the platform knows it
using AIActionParamKey = std::uint32_t;  // a parameter key, a four-character code

// A slot of a suite's function table that this interface does not name. A plug-in never calls it; the host
// answers kNotImplementedErr.
using AIReservedOperation = ASErr (*)();

// Operations are numbered from 1 in their suite's function table; this pins a member to its number.
#define AI_SUITE_OPERATION(Suite, Member, Number)                                      \
  static_assert(offsetof(Suite, Member) == ((Number)-1) * sizeof(AIReservedOperation), \
                #Suite "::" #Member " is operation " #Number)
