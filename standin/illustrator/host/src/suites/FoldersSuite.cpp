// "AI Folders Suite": offered, with no operation of the interface.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

const AIFoldersSuite& FoldersSuiteTable() {
  static const AIFoldersSuite table{{&NotImplemented}};
  return table;
}

}  // namespace aihost
