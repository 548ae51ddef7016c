// What a receiving process does besides reading: listing its mailbox and taking its command name.
#include "pplink/testing/ReceiverSide.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/prctl.h>

#include "core/GSessionInfo.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPSharedMemory.h"

namespace ipctest {

void ListMailbox(i32 inPid, i32 inQueue) {
  const GIPCDirectory directory(false, 0);  // made with its header when there is none yet
  bool created = false;
  GIPSharedMemory block(GSessionInfo::GetInstance()->GetSessionName(), GIPCDirectory::MakeName(0),
                        GIPCDirectory::kUserSize, created);
  block.Lock();
  u32 end = 0;
  block.SetCursor(GIPCDirectory::kEndOffset);
  block.ReadUInt32(end);
  block.SetCursor(end);
  block.WriteUInt32(static_cast<u32>(inPid));
  block.WriteUInt32(static_cast<u32>(inQueue));
  block.WriteUInt32(0);
  block.SetCursor(GIPCDirectory::kEndOffset);
  block.WriteUInt32(end + GIPCDirectory::kRecordSize);
  block.Unlock();
}

bool TakeCommandName(const char* inName) {
  prctl(PR_SET_NAME, inName, 0, 0, 0);
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos)
    return false;
  // After the command name come the fields from the state (field 3) on; the argument area is fields 48, 49.
  std::istringstream fields(stat.substr(close + 2));
  std::vector<std::string> values;
  for (std::string value; fields >> value;)
    values.push_back(value);
  if (values.size() < 47)
    return false;
  const unsigned long start = std::stoul(values[45]);
  const unsigned long end = std::stoul(values[46]);
  const size_t length = std::strlen(inName) + 1;
  if (end - start < length)
    return false;
  std::memcpy(reinterpret_cast<char*>(start), inName, length);
  return true;
}

}  // namespace ipctest
