// Fuzz target: the mailbox directory as a peer may leave it: its records walked by every search, set pending and
// removed. The directory's names are fixed, so the target takes the test variant ("GIPCTest_PP"), which nothing
// else uses, in a shared-memory namespace of its own where the system allows it.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCModule.h"
#include "pplink/GIPSharedMemory.h"

namespace {

constexpr i32 kTestVariant = 1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeSharedMemoryPrivate();
  fuzz::StartFramework();
  GIPCModule::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  const i32 pid = static_cast<i32>(input.Word() % 64);
  const i32 queue = static_cast<i32>(input.Byte() % 4);
  const uint8_t steps = input.Byte();
  const GBuffer area = input.Bytes(GIPCDirectory::kUserSize);
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    static std::unique_ptr<GIPCDirectory> sDirectory;
    if (!sDirectory)
      sDirectory.reset(new GIPCDirectory(false, kTestVariant));
    GIPCDirectory::BlockRef ref;
    if (!sDirectory->OpenSessionDirectory(sDirectory->GetSession(), ref))
      return;
    GIPSharedMemory& block = *ref.Get();
    const std::string zeros(GIPCDirectory::kUserSize, '\0');
    block.SetCursor(0);
    block.WriteRaw(zeros.data(), static_cast<i32>(zeros.size()));
    block.SetCursor(0);
    if (!area.IsEmpty())
      block.WriteRaw(area.mData, area.mLength);

    GArray<i32> queues;
    i32 session = 0;
    for (uint8_t step = 0; step < 6; ++step) {
      switch ((steps >> step) & 7) {
        case 0:
          sDirectory->HasProcess(pid);
          break;
        case 1:
          sDirectory->FindQueues(pid, session, queues);
          break;
        case 2:
          sDirectory->SetPending(pid, queue, (step & 1) != 0);
          break;
        case 3:
          sDirectory->IsPending(pid, queue);
          break;
        default:
          sDirectory->RemoveProcess(pid);
          break;
      }
    }
  });
  return 0;
}
