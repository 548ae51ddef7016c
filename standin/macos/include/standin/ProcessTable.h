// The kernel's process table as the macOS process queries give it, read from /proc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One record of the process table.
struct ProcessRecord {
  int32_t pid = 0;
  int32_t parentPid = 0;
  // The short command name as the kernel keeps it: at most 16 characters. Linux keeps only 15 in `comm`, so
  // when `comm` is a prefix of the base name of argv[0], the first 16 characters of that base name are used.
  std::string command;
};

// The longest short command name the table keeps.
constexpr size_t kMaxCommandLength = 16;

// Fills outRecords with every process (thread-group leader) in /proc, or with those whose real uid is the
// caller's real uid when inOwnUserOnly. Processes that vanish while being read are left out. Without
// inWithParents the parent pids are not read and stay 0 (the names alone cost less to read). Returns false,
// with outRecords empty, when /proc cannot be listed.
bool ReadProcessTable(bool inOwnUserOnly, std::vector<ProcessRecord>& outRecords, bool inWithParents = true);

// The path the process was started from (its executable, " (deleted)" removed; else argv[0]); false when
// neither can be read or the text is empty.
bool ReadProcessExecutablePath(int32_t inPid, std::string& outPath);

// Whether inPid names a process of any user: a thread-group leader in /proc, so that the id of a thread that is
// not its process's first thread does not count. False for ids below 1.
bool IsProcessListed(int32_t inPid);

// A text that names one run of the process inPid: the same for its whole life, and different for any other process
// that had or will have the pid, also after the system restarts (the system's boot id and the process's start
// time in clock ticks after the boot). False, with the text empty, when no process has the pid (or its start
// cannot be read). Processes of another pid namespace are not seen.
bool ReadProcessRunID(int32_t inPid, std::string& outID);

// Reads a /proc/PID/stat text, "pid (comm) state ppid ...": outComm is what stands between the first '(' and the
// last ')', since the name a process gives itself may hold ')' and spaces, and outParentPid the number after the
// state. False for a text of another form.
bool ParseStat(const std::string& inStat, std::string& outComm, int32_t& outParentPid);

// The short command name rule on its own: `comm` and the process's argv[0] give the name the table shows.
// Only a `comm` of 15 characters can have been cut short, so only then is argv[0] looked at.
std::string ShortCommandName(const std::string& inComm, const std::string& inArgv0);

}  // namespace standin
