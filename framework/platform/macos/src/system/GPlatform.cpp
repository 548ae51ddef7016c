// The platform's facts, its use-counted start and stop, and its services: sleeping, the user's name, the
// system version and the preferred languages.
#include "core/GPlatform.h"

#include <pwd.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "core/GASCIIEncoding.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GProcessInfo.h"
#include "core/GString.h"
#include "core/GSystemInfo.h"
#include "core/GUTF8Encoding.h"
#include "platform/PMacPlatformEncodingFactory.h"
#include "platform/PMacXProcessInfo.h"
#include "platform/PMacXSystemInfo.h"
#include "standin/AppleLanguages.h"
#include "standin/Sysctl.h"
#include "standin/SystemVersion.h"

namespace {

// Counts Init calls not yet matched by Terminate; the platform singletons are installed only while
// it is above 0.
i32 sUseCount = 0;
// 0 means not yet known; a failed lookup is not stored, so the next call asks again.
std::atomic<i32> sOSVersion{0};

// Raises the soft limit of open files to the most a process may have; leaves it when either step fails.
void RaiseOpenFileLimit() {
  u64 most = 0;
  // Only the soft limit changes; the hard limit read here is written back as it was, and a refused
  // setrlimit is ignored.
  rlimit limit{};
  if (!standin::SysctlNumber("kern.maxfilesperproc", most) || getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return;
  limit.rlim_cur = static_cast<rlim_t>(most);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The call block that carries a Gestalt query to the main thread.
struct GestaltCall {
  i16 (*mFunction)(u32, i32*);
  u32 mSelector;
  i32* mResponse;
  i16 mResult;
};

void CallGestalt(void* inCall) {
  auto* call = static_cast<GestaltCall*>(inCall);
  call->mResult = call->mFunction(call->mSelector, call->mResponse);
}

bool AskGestalt(u32 inSelector, i32& outResponse) {
  // Gestalt is run through RunOnMainThread; a result of 0 means success.
  GestaltCall call{&standin::Gestalt, inSelector, &outResponse, 0};
  GPlatform::RunOnMainThread(&CallGestalt, &call);
  return call.mResult == 0;
}

// The language entry in lower case and ASCII.
std::string LowerASCII(const std::string& inLanguage) {
  if (inLanguage.empty())
    return std::string();
  // Decoded as UTF-8 and lowered before conversion, so "FR-ca" becomes "fr-ca".
  GString text(inLanguage.data(), static_cast<i32>(inLanguage.size()), GUTF8Encoding::GetInstance(), false);
  text.ToLower();
  return text.ToStdString(GASCIIEncoding::GetInstance());
}

}  // namespace

bool GPlatform::UsesCRLineEnd() { return true; }

bool GPlatform::UsesLFLineEnd() { return false; }

bool GPlatform::IsBigEndian() { return false; }

i32 GPlatform::GetOSFamily() { return 0; }

void GPlatform::GetBundleIdentifier(GBuffer& outID) { outID = GBuffer(); }

bool GPlatform::Init() {
  // Later calls only raise the count; the singletons stay those of the first call.
  if (sUseCount != 0) {
    ++sUseCount;
    return true;
  }
  // A start that fails part-way takes back what it installed and leaves the count at 0.
  try {
    GPlatformEncodingFactory::SetInstance(new PMacPlatformEncodingFactory);
    GProcessInfo::SetInstance(new PMacXProcessInfo);
    GSystemInfo::SetInstance(new PMacXSystemInfo);
  } catch (...) {
    GSystemInfo::SetInstance(nullptr);
    GPlatformEncodingFactory::SetInstance(nullptr);
    GProcessInfo::SetInstance(nullptr);
    throw;
  }
  // Kept in step with UsesCRLineEnd returning true and UsesLFLineEnd returning false.
  GBufferUtils::SetPlatformNewline(true, false);
  RaiseOpenFileLimit();
  sUseCount = 1;
  return true;
}

void GPlatform::Terminate() {
  // Calls beyond the matching Inits are ignored; the singletons are removed only when the count
  // falls back to 0.
  if (sUseCount == 0)
    return;
  if (--sUseCount != 0)
    return;
  GSystemInfo::SetInstance(nullptr);
  GPlatformEncodingFactory::SetInstance(nullptr);
  GProcessInfo::SetInstance(nullptr);
}

void GPlatform::Sleep(u32 inMilliseconds) {
  // For 2500 ms this gives 2 seconds and 500000000 nanoseconds; an interrupted nanosleep writes
  // the time left into the same struct, so the loop sleeps only the remainder.
  timespec left{static_cast<time_t>(inMilliseconds / 1000), static_cast<long>(inMilliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool GPlatform::GetUserName(GString& outName) {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // Starts at the system's suggested size, or 1024 bytes, and doubles on ERANGE: 1024, 2048, and
  // so on, stopping once the size reaches 1048576.
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  // Success is judged by the entry alone: the lookup may leave errno set even when it succeeds.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1048576)
    buffer.resize(buffer.size() * 2);
  if (found == nullptr || found->pw_name == nullptr)
    return false;
  outName = GString(found->pw_name, static_cast<i32>(std::strlen(found->pw_name)), GUTF8Encoding::GetInstance(), true);
  return true;
}

i32 GPlatform::GetOSVersion() {
  i32 known = sOSVersion.load();
  if (known != 0)
    return known;
  i32 major = 0, minor = 0;
  if (!AskGestalt(standin::kGestaltSystemVersionMajor, major) ||
      !AskGestalt(standin::kGestaltSystemVersionMinor, minor) || major != 10)
    return 0;
  // With major 10, minor 14 gives 6015; a minor below 2 or above 15 gives 6000, and any major
  // other than 10 gives 0 uncached.
  known = minor >= 2 && minor <= 15 ? 6001 + minor : 6000;
  sOSVersion.store(known);
  return known;
}

// The user's languages are tried in order, and each is matched by its first two letters against
// the first two bytes of each available code; the first hit wins. For "fr-CA" the entry is
// "fr-ca", so a code starting "fr" is chosen. Codes must begin in lower case to match, and "enUS"
// is the fallback.
void GPlatform::GetPreferredLanguage(const GArray<GBuffer>& inAvailable, GBuffer& outLanguage) {
  std::vector<std::string> languages;
  standin::CopyAppleLanguages(languages);
  for (const std::string& language : languages) {
    const std::string entry = LowerASCII(language);
    if (entry.size() < 2)
      continue;
    for (i32 i = 0; i < inAvailable.mCount; ++i) {
      const GBuffer& code = inAvailable[i];
      if (code.mLength >= 2 && std::memcmp(code.mData, entry.data(), 2) == 0) {
        outLanguage = code;
        return;
      }
    }
  }
  outLanguage = GBuffer("enUS");
}

// False when the list is unreadable or empty, or when the first entry is shorter than two
// characters.
bool GPlatform::IsPreferredLanguageNonJapanese() {
  std::vector<std::string> languages;
  if (!standin::CopyAppleLanguages(languages) || languages.empty())
    return false;
  const std::string first = LowerASCII(languages[0]);
  return first.size() >= 2 && first.compare(0, 2, "ja") != 0;
}
