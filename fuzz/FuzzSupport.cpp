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
#include <iterator>

#include "core/GFramework.h"
#include "core/GUnicodeEncoding.h"

namespace fuzz {

namespace {

// Holds the scratch path for the whole process. It stays empty until StartFramework fills it, and
// the exit handler and ScratchFolder read it from here.
std::string& Scratch() {
  static std::string sFolder;
  return sFolder;
}

}  // namespace

void StartFramework() {
  // The lambda initialises a function-local static, so its body runs only on the first call and
  // later calls do nothing.
  static const bool sStarted = [] {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern then
    // holds the real path.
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
    // Set before GFramework::Init, so folders computed from HOME or TMPDIR during startup lie
    // inside the scratch folder.
    setenv("HOME", pattern, 1);
    setenv("TMPDIR", pattern, 1);
    GFramework::Init();
    return true;
  }();
  (void)sStarted;
}

const std::string& ScratchFolder() { return Scratch(); }

std::string WriteScratchFile(const std::string& inName, const uint8_t* inData, size_t inSize) {
  // Opening with trunc replaces an earlier file of the same name. An inSize of 0 leaves an empty
  // file. Open or write failures are not reported, and the path is returned either way.
  const std::string path = ScratchFolder() + "/" + inName;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(inData), static_cast<std::streamsize>(inSize));
  return path;
}

// Aborts instead of returning, so libFuzzer treats the input as a crash and keeps it.
void Require(bool inHolds, const char* inWhat) {
  if (inHolds)
    return;
  std::fprintf(stderr, "broken invariant: %s\n", inWhat);
  std::abort();
}

void RequireSame(const std::string& inDifference, const char* inWhat) {
  if (inDifference.empty())
    return;
  std::fprintf(stderr, "broken invariant: %s: %s\n", inWhat, inDifference.c_str());
  std::abort();
}

std::u16string Units(const GString& inText) {
  // Encodes the text as UTF-16 and halves the byte count: 6 bytes give 3 units. An odd last byte
  // is dropped, and a length of 0 or less gives an empty string.
  const GBuffer bytes = inText.GetBytes(GUnicodeEncoding::GetInstance());
  std::u16string units(bytes.mLength > 0 ? static_cast<size_t>(bytes.mLength / 2) : 0, u'\0');
  if (!units.empty())
    std::memcpy(units.data(), bytes.mData, 2 * units.size());
  return units;
}

// The inverse of Units: the byte count passed is twice the unit count.
GString FromUnits(const std::u16string& inUnits) {
  return GString(reinterpret_cast<const char*>(inUnits.data()), static_cast<i32>(2 * inUnits.size()),
                 GUnicodeEncoding::GetInstance(), true);
}

// A CR LF or LF CR pair folds into one CR, and a lone CR or LF becomes CR. "a", CR, LF, LF, "b"
// gives "a", CR, CR, "b", because two LFs are no pair.
std::u16string AsReadBack(const GString& inText) {
  const std::u16string units = Units(inText);
  std::u16string back;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit != u'\r' && unit != u'\n') {
      back += unit;
      continue;
    }
    const char16_t partner = unit == u'\r' ? u'\n' : u'\r';
    if (i + 1 < units.size() && units[i + 1] == partner)
      ++i;
    back += u'\r';
  }
  return back;
}

// Each byte as two lowercase hex digits, high nibble first: byte 10 gives "0a".
std::string Printable(const GBuffer& inBytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (i32 i = 0; i < inBytes.mLength; ++i) {
    text += kDigits[inBytes.mData[i] >> 4];
    text += kDigits[inBytes.mData[i] & 15];
  }
  return text;
}

std::string Printable(const GString& inText) {
  std::string text;
  for (const char16_t unit : Units(inText)) {
    if (unit >= 0x20 && unit < 0x7F) {
      text += static_cast<char>(unit);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
    text += escaped;
  }
  return text;
}

// The key as the writer's escape and the reader give it back: every line end one CR.
GBuffer KeyAsReadBack(const GBuffer& inKey) {
  // The same folding as AsReadBack, over bytes.
  std::string back;
  for (i32 i = 0; i < inKey.mLength; ++i) {
    const char byte = static_cast<char>(inKey.mData[i]);
    if (byte != '\r' && byte != '\n') {
      back += byte;
      continue;
    }
    const char partner = byte == '\r' ? '\n' : '\r';
    if (i + 1 < inKey.mLength && static_cast<char>(inKey.mData[i + 1]) == partner)
      ++i;
    back += '\r';
  }
  return GBuffer(back.data(), static_cast<i32>(back.size()));
}

namespace {

// The dictionary as it reads back once written: keys and values as they read back, pairs in the order they are
// written (slot order), a later pair of the same key replacing an earlier one.
Dictionary AsWrittenBack(const Dictionary& inRead) {
  // Folding can merge keys that were distinct: "a" CR LF and "a" LF both become "a" CR, and the
  // one in the later slot wins.
  Dictionary back;
  for (i32 slot = 0; slot < inRead.mCapacity; ++slot) {
    if (inRead.IsUsed(slot))
      back.Insert(KeyAsReadBack(inRead.KeyAt(slot)), FromUnits(AsReadBack(inRead.ValueAt(slot))));
  }
  return back;
}

// Each expected key must be found in inBack with equal units. The final count check then catches
// keys that inBack has in addition. Only the first difference is returned.
std::string CompareExactly(const Dictionary& inExpected, const Dictionary& inBack) {
  for (i32 slot = 0; slot < inExpected.mCapacity; ++slot) {
    if (!inExpected.IsUsed(slot))
      continue;
    i32 found;
    if (inBack.Find(inExpected.KeyAt(slot), found) < 0)
      return "key " + Printable(inExpected.KeyAt(slot)) + " is gone";
    if (Units(inExpected.ValueAt(slot)) != Units(inBack.ValueAt(found)))
      return "key " + Printable(inExpected.KeyAt(slot)) + ": \"" + Printable(inExpected.ValueAt(slot)) +
             "\" came back as \"" + Printable(inBack.ValueAt(found)) + "\"";
  }
  if (inBack.mCount != inExpected.mCount)
    return std::to_string(inExpected.mCount) + " keys came back as " + std::to_string(inBack.mCount);
  return std::string();
}

}  // namespace

std::string CompareDictionaries(const Dictionary& inRead, const Dictionary& inBack) {
  return CompareExactly(AsWrittenBack(inRead), inBack);
}

std::string CompareSections(const Sections& inRead, const Sections& inBack) {
  Sections expected;
  // Sections with no keys are left out of expected, and their keys and dictionaries are folded as
  // they read back.
  for (i32 slot = 0; slot < inRead.mCapacity; ++slot) {
    if (inRead.IsUsed(slot) && inRead.ValueAt(slot).mCount > 0)
      expected.Insert(KeyAsReadBack(inRead.KeyAt(slot)), AsWrittenBack(inRead.ValueAt(slot)));
  }
  for (i32 slot = 0; slot < expected.mCapacity; ++slot) {
    if (!expected.IsUsed(slot))
      continue;
    i32 found;
    if (inBack.Find(expected.KeyAt(slot), found) < 0)
      return "section " + Printable(expected.KeyAt(slot)) + " is gone";
    const std::string difference = CompareExactly(expected.ValueAt(slot), inBack.ValueAt(found));
    if (!difference.empty())
      return "section " + Printable(expected.KeyAt(slot)) + ": " + difference;
  }
  // Sections in inBack without keys are not counted either, so an empty section there matches none
  // here.
  i32 back = 0;
  for (i32 slot = 0; slot < inBack.mCapacity; ++slot)
    back += inBack.IsUsed(slot) && inBack.ValueAt(slot).mCount > 0 ? 1 : 0;
  if (back != expected.mCount)
    return std::to_string(expected.mCount) + " sections with keys came back as " + std::to_string(back);
  return std::string();
}

std::string ReadScratchFile(const std::string& inPath) {
  std::ifstream file(inPath, std::ios::binary);
  // A file that does not open gives an empty string.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void EmptyFolder(const std::string& inFolder) {
  std::error_code ignored;
  // Errors are ignored. If the folder cannot be listed, the iterator starts at its end and nothing
  // is removed.
  std::filesystem::create_directories(inFolder, ignored);
  for (const auto& item : std::filesystem::directory_iterator(inFolder, ignored))
    std::filesystem::remove_all(item.path(), ignored);
}

std::vector<std::string> ItemsBelow(const std::string& inFolder) {
  std::vector<std::string> items;
  std::error_code error;
  // Stops at the first error, returning the paths gathered until then.
  for (auto it = std::filesystem::recursive_directory_iterator(inFolder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    items.push_back(it->path().string());
  return items;
}

bool MakeSharedMemoryPrivate() {
  // Order matters: a new mount namespace first, then "/" made recursively private so the tmpfs on
  // /dev/shm does not propagate to other namespaces.
  if (unshare(CLONE_NEWNS) != 0)
    return false;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  return mount("sendric-fuzz-shm", "/dev/shm", "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=1777") == 0;
}

// Past the end it gives 0 and leaves the position where it is.
uint8_t InputReader::Byte() { return mPosition < mSize ? mData[mPosition++] : 0; }

// Little-endian: bytes 01 02 00 00 give 513. A short input fills the high bytes with zeros.
uint32_t InputReader::Word() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(Byte()) << (8 * i);
  return value;
}

// The 8 bytes, little-endian, are copied as the bit pattern, so any double comes out, NaN and
// infinities included.
double InputReader::Double() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(Byte()) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

GBuffer InputReader::Bytes(size_t inMax) {
  // Takes the smaller of Left() and inMax, then advances past the bytes taken.
  const size_t count = Left() < inMax ? Left() : inMax;
  GBuffer bytes(mData + mPosition, static_cast<i32>(count));
  mPosition += count;
  return bytes;
}

GBuffer InputReader::Rest() { return Bytes(Left()); }

}  // namespace fuzz
