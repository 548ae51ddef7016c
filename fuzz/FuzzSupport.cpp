// The framework start, scratch folder, input reader and private shared-memory namespace of the fuzz targets.
#include "FuzzSupport.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/GFramework.h"

namespace fuzz {

namespace {

std::string& Scratch() {
  static std::string sFolder;
  return sFolder;
}

}  // namespace

void StartFramework() {
  static const bool sStarted = [] {
    char pattern[] = "/tmp/sendric-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    Scratch() = pattern;
    // The run's files go with it when the run ends normally; a crash leaves them for a look.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Scratch(), ignored);
    });
    setenv("HOME", pattern, 1);
    setenv("TMPDIR", pattern, 1);
    GFramework::Init();
    return true;
  }();
  (void)sStarted;
}

const std::string& ScratchFolder() { return Scratch(); }

std::string WriteScratchFile(const std::string& inName, const uint8_t* inData, size_t inSize) {
  const std::string path = ScratchFolder() + "/" + inName;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(inData), static_cast<std::streamsize>(inSize));
  return path;
}

void Require(bool inHolds, const char* inWhat) {
  if (inHolds)
    return;
  std::fprintf(stderr, "broken invariant: %s\n", inWhat);
  std::abort();
}

void EmptyFolder(const std::string& inFolder) {
  std::error_code ignored;
  std::filesystem::create_directories(inFolder, ignored);
  for (const auto& item : std::filesystem::directory_iterator(inFolder, ignored))
    std::filesystem::remove_all(item.path(), ignored);
}

std::vector<std::string> ItemsBelow(const std::string& inFolder) {
  std::vector<std::string> items;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(inFolder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    items.push_back(it->path().string());
  return items;
}

bool MakeSharedMemoryPrivate() {
  if (unshare(CLONE_NEWNS) != 0)
    return false;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  return mount("sendric-fuzz-shm", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=1777") == 0;
}

uint8_t InputReader::Byte() { return mPosition < mSize ? mData[mPosition++] : 0; }

uint32_t InputReader::Word() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(Byte()) << (8 * i);
  return value;
}

double InputReader::Double() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(Byte()) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

GBuffer InputReader::Bytes(size_t inMax) {
  const size_t count = Left() < inMax ? Left() : inMax;
  GBuffer bytes(mData + mPosition, static_cast<i32>(count));
  mPosition += count;
  return bytes;
}

GBuffer InputReader::Rest() { return Bytes(Left()); }

}  // namespace fuzz
