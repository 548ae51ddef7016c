// A process for process-table tests: tells its parent it runs (one byte on stdout), then lives until its
// stdin is closed, 60 seconds at most.
#include <unistd.h>

int main() {
  alarm(60);
  char ready = 'r';
  if (write(1, &ready, 1) != 1)
    return 1;
  char byte;
  while (read(0, &byte, 1) > 0) {
  }
  return 0;
}
