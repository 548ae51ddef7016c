// A one-way notification between processes over a pipe.
#pragma once

#include <chrono>

namespace ipctest {

// Made before a fork, so that both processes hold the pipe; one sends, the other waits.
class Notice {
public:
  Notice();
  ~Notice();
  Notice(const Notice&) = delete;
  Notice& operator=(const Notice&) = delete;

  void Send();
  // True when the notice came within inLimit.
  bool WaitFor(std::chrono::milliseconds inLimit = std::chrono::milliseconds(60000));

private:
  int mFds[2];
};

}  // namespace ipctest
