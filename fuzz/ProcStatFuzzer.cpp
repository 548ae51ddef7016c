// Fuzz target: /proc/PID/stat as the process table reads it, where any process chooses its own name (up to 15
// bytes, anything but NUL: spaces, parentheses, line ends). Any text reads or is refused; a text the kernel writes
// gives back the name and the parent pid it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "standin/ProcessTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::InputReader input(inData, inSize);
  const uint8_t choice = input.Byte();
  const uint32_t parent = input.Word();
  const GBuffer rest = input.Rest();
  const std::string bytes(reinterpret_cast<const char*>(rest.mData), rest.IsEmpty() ? 0 : rest.mLength);
  std::string comm;
  int32_t parentPid = 0;
  standin::ParseStat(bytes, comm, parentPid);

  // The kernel's text: "pid (comm) state ppid" and the further numbers.
  std::string name;
  for (const char c : bytes.substr(0, choice % 16)) {
    if (c != '\0')
      name += c;
  }
  const int32_t ppid = static_cast<int32_t>(parent & 0x3FFFFFFF);
  const std::string stat = "4242 (" + name + ") " + std::string(1, "RSDZTtXI"[choice >> 5]) + " " +
                           std::to_string(ppid) + " 4242 4242 0 -1 4194560 104 0 0 0 0 0 0 0 20 0 1 0 1234\n";
  fuzz::Require(standin::ParseStat(stat, comm, parentPid), "the kernel's text reads");
  fuzz::Require(comm == name, "the name is the one the process chose");
  fuzz::Require(parentPid == ppid, "the parent pid is the kernel's");
  return 0;
}
