// The process information over the kernel's process table.
#include "platform/PMacXProcessInfo.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "core/GASCIIEncoding.h"
#include "core/GPathName.h"
#include "core/GPlatformEncodingFactory.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "standin/ProcessTable.h"

namespace {

// The encoding in which the system hands out file paths.
GEncoding* SystemEncoding() {
  GPlatformEncodingFactory* factory = GPlatformEncodingFactory::GetInstance();
  // Falls back to UTF-8 when no encoding factory is installed or it has no system encoding.
  GEncoding* encoding = factory != nullptr ? factory->GetSystemEncoding() : nullptr;
  return encoding != nullptr ? encoding : GUTF8Encoding::GetInstance();
}

// The process's id, asked of the kernel once; 0 until then.
std::atomic<pid_t> sOwnPid{0};

// A forked child is another process: forget the parent's id.
void ForgetOwnPid() { sOwnPid.store(0, std::memory_order_relaxed); }

// Registered at load time so that, after fork, the child drops the parent's cached ID and its next
// query calls getpid again.
[[maybe_unused]] const int sAtForkRegistered = pthread_atfork(nullptr, nullptr, &ForgetOwnPid);

}  // namespace

PMacXProcessInfo::~PMacXProcessInfo() = default;

// The output is always cleared first, so an unreadable process table yields an empty list rather
// than stale IDs.
void PMacXProcessInfo::FindProcessIDs(const GString& inName, GArray<i32>& outPids, bool inOwnUserOnly) {
  outPids.RemoveAll();
  std::vector<standin::ProcessRecord> table;
  if (!standin::ReadProcessTable(inOwnUserOnly, table, false))
    return;
  // The name is compared as ASCII bytes, and at most kMaxCommandLength of them, so a longer name
  // matches a command equal to its first kMaxCommandLength bytes.
  const std::string name = inName.ToStdString(GASCIIEncoding::GetInstance());
  for (const standin::ProcessRecord& record : table)
    if (record.pid > 0 && std::strncmp(record.command.c_str(), name.c_str(), standin::kMaxCommandLength) == 0)
      outPids.Append(record.pid);
}

// Gives one name per listed process with a positive ID, in table order, with duplicates kept.
void PMacXProcessInfo::GetProcessNames(GArray<GString>& outNames, bool inOwnUserOnly) {
  outNames.RemoveAll();
  std::vector<standin::ProcessRecord> table;
  if (!standin::ReadProcessTable(inOwnUserOnly, table, false))
    return;
  for (const standin::ProcessRecord& record : table) {
    if (record.pid <= 0)
      continue;
    std::string path;
    GString name;
    // The last element of the executable's path is preferred; if the path is unreadable or gives
    // an empty name, the command from the table is used.
    if (standin::ReadProcessExecutablePath(record.pid, path))
      name = GPathName(GString(path.data(), static_cast<i32>(path.size()), SystemEncoding(), false)).GetName();
    if (name.IsEmpty())
      name =
          GString(record.command.data(), static_cast<i32>(record.command.size()), GASCIIEncoding::GetInstance(), true);
    outNames.Append(name);
  }
}

i32 PMacXProcessInfo::GetCurrentProcessID() {
  pid_t own = sOwnPid.load(std::memory_order_relaxed);
  // Two threads may both see 0 and both call getpid; they store the same value, so relaxed
  // ordering is enough.
  if (own == 0) {
    own = getpid();
    sOwnPid.store(own, std::memory_order_relaxed);
  }
  return static_cast<i32>(own);
}

// IDs below 1 are refused without consulting the process list.
bool PMacXProcessInfo::IsProcessRunning(i32 inPid) { return inPid >= 1 && standin::IsProcessListed(inPid); }

bool PMacXProcessInfo::GetProcessRunID(i32 inPid, GString& outID) {
  // The ID is cleared even when the lookup fails, so callers never see an old value.
  outID.Clear();
  std::string id;
  if (!standin::ReadProcessRunID(inPid, id))
    return false;
  outID = GString(id.data(), static_cast<i32>(id.size()), GASCIIEncoding::GetInstance(), true);
  return true;
}

// Only direct children are listed, and only among the current user's processes.
GArray<i32> PMacXProcessInfo::GetChildProcessIDs(i32 inParentPid) {
  GArray<i32> children;
  std::vector<standin::ProcessRecord> table;
  if (!standin::ReadProcessTable(true, table))
    return children;
  for (const standin::ProcessRecord& record : table)
    if (record.pid > 0 && record.parentPid == inParentPid)
      children.Append(record.pid);
  return children;
}
