// The message codes that the Printer Processor link throws, by name. They are rows of the framework's error table,
// which registers their English texts, so they are declared here beside GErrorCodes.h; the link's throw sites
// and that table use them.
#pragma once

#include "core/GTypes.h"

namespace GIPCError {

// Inter-process messages (40150-40155).
constexpr u32 kNotListening = 40150;
constexpr u32 kNotAllReceived = 40151;
constexpr u32 kNotRunning = 40152;
constexpr u32 kMessageTooLarge = 40153;
constexpr u32 kUnknownVersion = 40154;
constexpr u32 kNoMessageData = 40155;

// Shared memory (40160-40173).
constexpr u32 kNoSpaceToWrite = 40160;
constexpr u32 kNoDataToRead = 40161;
constexpr u32 kInvalidIdentifier = 40162;
constexpr u32 kReadFailed = 40163;
constexpr u32 kWriteFailed = 40164;
constexpr u32 kOpenFailed = 40165;
constexpr u32 kCreateFailed = 40166;
constexpr u32 kMapFailed = 40167;
constexpr u32 kOtherSize = 40168;
constexpr u32 kLayerNotInitialised = 40169;
constexpr u32 kResizeFailed = 40170;
constexpr u32 kTooManyInstances = 40171;
// A lock word that a running process has held past the waiters' limit: %1 the lock object, %2 the holder's pid.
constexpr u32 kLockNotReleased = 40172;
// An object that another user owns or that this user may not open: %1 the object.
constexpr u32 kOtherUsersObject = 40173;

}  // namespace GIPCError
