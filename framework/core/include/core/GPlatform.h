// GPlatform: the facts of the platform the framework runs on, and its services.
#pragma once

#include "core/GTypes.h"

class GBuffer;
class GString;
template <class T>
class GArray;

// Static functions only. The framework calls them everywhere; the platform layer defines them.
// Init and Terminate are use-counted (their count is not locked: the framework's start and stop call them under
// the framework's mutex); the other functions may be called from any thread.
class GPlatform {
public:
  GPlatform() = delete;

  // Line ends written by the framework are CR alone on this platform.
  static bool UsesCRLineEnd();
  static bool UsesLFLineEnd();
  // Byte order of UTF-16 text and byte-order marks: little endian.
  static bool IsBigEndian();
  // 0 macOS, 1 Linux, 2 Windows: 0 here.
  static i32 GetOSFamily();
  // The bundle identifier of the framework's module: empty, so the module is found from its code address.
  static void GetBundleIdentifier(GBuffer& outID);

  // The first call installs the platform encoding factory, the process information and the system information
  // (in this order), sets the framework's newline to CR without LF and raises the soft limit of open files to
  // the most a process may have (left as it was when that cannot be read or set). Later calls only count.
  // Returns true.
  static bool Init();
  // Counts down; the call that reaches 0 uninstalls the system information, the encoding factory and the
  // process information (in this order), deleting them. Never goes below 0.
  static void Terminate();

  // Suspends the calling thread for inMilliseconds, also across interruptions by signals.
  static void Sleep(u32 inMilliseconds);
  // The login name of the process's real user as UTF-8 text; false, with outName unchanged, when the user has
  // no password entry.
  static bool GetUserName(GString& outName);
  // The system's version code: 6003 to 6016 for 10.2 to 10.15, 6000 for another 10.x (both remembered for later
  // calls); 0 for any other version or when the system cannot say (asked again next time). Asks on the main
  // thread.
  static i32 GetOSVersion();
  // The first of inAvailable (codes such as "enUS", "frFR") whose first two characters equal those of one of
  // the user's preferred languages, tried in the user's order; "enUS" when none matches.
  static void GetPreferredLanguage(const GArray<GBuffer>& inAvailable, GBuffer& outLanguage);
  // True when the user's first preferred language has at least two characters and is not Japanese; false when
  // there is no preference.
  static bool IsPreferredLanguageNonJapanese();
  // Calls inProc(inParam) on the main thread and returns after it has run: directly on the main thread, else by
  // a waiting hand-over that the main thread's event loop serves. Must not be called from a thread that the main
  // thread is waiting for.
  static void RunOnMainThread(void (*inProc)(void*), void* inParam);
  // Runs the calls that other threads have handed to the main thread with RunOnMainThread and that are waiting for
  // it; returns how many ran. On any other thread it runs nothing and returns 0. The event loop of the main thread
  // calls it when the wake hook tells it to.
  static u32 RunMainThreadCalls();
  // Sets the function called on the handing thread each time a call is queued for the main thread, so that the main
  // thread's event loop wakes up and calls RunMainThreadCalls; null removes it. The hook runs on the other thread:
  // it must only post to that loop. A hook call may still be running when the removal returns.
  static void SetMainThreadWakeHook(void (*inHook)());

  // Keeps the module that holds this code loaded until the process ends, even after its host unloads it (the
  // framework linked into a plug-in: objects that the plug-in's code made may outlive the plug-in's use). False,
  // with nothing done, when the code lies in the main program, which stays anyway, or its module is not found.
  static bool KeepModuleLoaded();
};
