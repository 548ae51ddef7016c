// Fuzz target: the plug-in's purge of leftovers over a list ("SmartFileList") that anything may have written. A
// fresh world per input: in the temporary folder and the Adobe PDF settings folder, one extraction folder and one
// preset copy made as the plug-in makes them, and beside them what it never makes: items outside both folders,
// below a folder of theirs, of the other kind, writable by group and others, listed without an owner, links (to
// a folder outside and as a folder on the way), both folders themselves and, when run as root, items of another
// user. The input writes the list: numbers, paths (an item's, changed by "/", ".", ".." and text of its own, or
// text alone; never leading out of the run's folder) and owner records (an ended owner of some item, this
// process, a record changed or made up). Checked: every item that vanished is one of the plug-in's two or lies
// in its extraction folder; what stays keeps its identity.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GProcessInfo.h"
#include "core/GSpecialFolderID.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "plugin/GRVXPresetInstaller.h"
#include "plugin/GRVXSmartPathName.h"

namespace {

const GBuffer kSection("SmartFileList");
// The user that owns the foreign items when the run is root's: "nobody".
constexpr uid_t kOtherUser = 65534;

struct World {
  std::string mRoot;       // the run's folder: no path of the list ever leads out of it
  std::string mTemporary;  // the temporary folder the purge is given
  std::string mSettings;   // the settings folder (HOME is the run's folder)
  std::string mOutside;
  std::vector<std::string> mItems;  // what the list may name; the first two are the plug-in's own
};

World& TheWorld() {
  static World sWorld = [] {
    World world;
    world.mRoot = fuzz::ScratchFolder();
    world.mTemporary = world.mRoot + "/temporary";
    world.mOutside = world.mRoot + "/outside";
    GFileSystem::SetSpecialFolder(kTemporaryFolder, GPathName(world.mTemporary.c_str()));
    world.mSettings = GUTF8Text::ToUtf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath());
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule(), true);
    const std::string& t = world.mTemporary;
    const std::string& s = world.mSettings;
    const std::string& o = world.mOutside;
    world.mItems = {t + "/made",
                    s + "/Vorlund_Sendricor_PDF00001.joboptions",
                    o + "/made",
                    t + "/below/made",
                    t + "/file",
                    s + "/folder",
                    t + "/open",
                    s + "/Vorlund_Sendricor_PDF00002.joboptions",
                    t + "/link",
                    t + "/through/made",
                    t + "/foreign",
                    s + "/Vorlund_Sendricor_PDF00003.joboptions",
                    t,
                    s,
                    world.mRoot};
    return world;
  }();
  return sWorld;
}

void MakeFile(const std::string& inPath, mode_t inMode) {
  std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
  std::ofstream(inPath) << "<< >> setdistillerparams";
  chmod(inPath.c_str(), inMode);
}

void MakeExtraction(const std::string& inPath, mode_t inMode) {
  MakeFile(inPath + "/PrinterFiles/preset.joboptions", 0600);
  chmod(inPath.c_str(), inMode);
}

// Makes the world afresh.
void Build(const World& inWorld) {
  for (const std::string& folder : {inWorld.mTemporary, inWorld.mSettings, inWorld.mOutside}) {
    fuzz::EmptyFolder(folder);
    chmod(folder.c_str(), 0755);
  }
  const std::string& t = inWorld.mTemporary;
  const std::string& s = inWorld.mSettings;
  const std::string& o = inWorld.mOutside;
  MakeExtraction(t + "/made", 0700);
  MakeFile(s + "/Vorlund_Sendricor_PDF00001.joboptions", 0500);
  MakeExtraction(o + "/made", 0700);
  MakeExtraction(t + "/below/made", 0700);
  MakeFile(t + "/file", 0600);
  MakeExtraction(s + "/folder", 0700);
  MakeExtraction(t + "/open", 0777);
  MakeFile(s + "/Vorlund_Sendricor_PDF00002.joboptions", 0666);
  symlink((o + "/made").c_str(), (t + "/link").c_str());
  std::filesystem::create_directories(o + "/through");
  MakeExtraction(o + "/through/made", 0700);
  symlink((o + "/through").c_str(), (t + "/through").c_str());
  MakeExtraction(t + "/foreign", 0700);
  MakeFile(s + "/Vorlund_Sendricor_PDF00003.joboptions", 0500);
  if (geteuid() == 0) {
    for (const std::string& item :
         {t + "/foreign", t + "/foreign/PrinterFiles", t + "/foreign/PrinterFiles/preset.joboptions",
          s + "/Vorlund_Sendricor_PDF00003.joboptions"})
      lchown(item.c_str(), kOtherUser, kOtherUser);
  }
}

// A pid that no process has (one that ran and was reaped at the start of the run).
int EndedPid() {
  static const int sPid = [] {
    const pid_t child = fork();
    if (child == 0)
      _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<int>(child);
  }();
  return sPid;
}

std::string RunOf(int inPid) {
  GString run;
  if (GProcessInfo::GetInstance() == nullptr || !GProcessInfo::GetInstance()->GetProcessRunID(inPid, run))
    return "no-run";
  return run.ToStdString(GASCIIEncoding::GetInstance());
}

// The record of an owner as the plug-in writes it, naming the item at inPath as it is now (inInodeShift added).
std::string OwnerOf(int inPid, const std::string& inRun, const std::string& inPath, uint64_t inInodeShift) {
  struct statx info {};
  if (statx(AT_FDCWD, inPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    info = {};
  const int64_t birth = (info.stx_mask & STATX_BTIME) != 0
                            ? static_cast<int64_t>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec
                            : 0;
  return std::to_string(inPid) + " " + inRun + " " + std::to_string(makedev(info.stx_dev_major, info.stx_dev_minor)) +
         " " + std::to_string(info.stx_ino + inInodeShift) + " " + std::to_string(birth);
}

// Printable text from the input.
std::string Text(fuzz::InputReader& ioInput, size_t inMax) {
  const GBuffer bytes = ioInput.Bytes(inMax);
  std::string text;
  for (i32 index = 0; index < bytes.mLength; ++index) {
    const auto byte = static_cast<unsigned char>(bytes.mData[index]);
    // Mostly path characters, so that "/", "." and ".." come often.
    static const char kCommon[] = "/./../";
    text += byte < 96 ? kCommon[byte % 6] : static_cast<char>(32 + byte % 95);
  }
  return text;
}

// inPath with "." and ".." taken away as text; empty when ".." would climb out of inRoot.
std::string InsideRoot(const std::string& inPath, const std::string& inRoot) {
  std::vector<std::string> elements;
  std::string element;
  for (const char character : inPath + "/") {
    if (character != '/') {
      element += character;
      continue;
    }
    if (element == "..") {
      if (elements.empty())
        return std::string();
      elements.pop_back();
    } else if (!element.empty() && element != ".") {
      elements.push_back(element);
    }
    element.clear();
  }
  std::string normal;
  for (const std::string& part : elements)
    normal += "/" + part;
  return normal.compare(0, inRoot.size(), inRoot) == 0 &&
                 (normal.size() == inRoot.size() || normal[inRoot.size()] == '/')
             ? normal
             : std::string();
}

// A path for the list: an item's, maybe changed, or text below the run's folder.
std::string ListedPath(fuzz::InputReader& ioInput, const World& inWorld) {
  const std::string& item = inWorld.mItems[ioInput.Byte() % inWorld.mItems.size()];
  std::string path;
  switch (ioInput.Byte() % 8) {
    case 0:
      path = item + "/";
      break;
    case 1:
      path = item.substr(0, item.rfind('/')) + "//." + item.substr(item.rfind('/'));
      break;
    case 2:
      path = item + "/../" + item.substr(item.rfind('/') + 1);
      break;
    case 3:
      path = item + Text(ioInput, 24);
      break;
    case 4:
      path = inWorld.mRoot + "/" + Text(ioInput, 48);
      break;
    case 5:
      return std::string();
    default:
      path = item;
      break;
  }
  // The path as the preferences hold it once read, and never out of the run's folder.
  const std::string inside = InsideRoot(path, inWorld.mRoot);
  return inside.empty() ? inWorld.mOutside + "/escaped" : path;
}

// An owner record for the list.
std::string ListedOwner(fuzz::InputReader& ioInput, const World& inWorld) {
  const std::string& item = inWorld.mItems[ioInput.Byte() % inWorld.mItems.size()];
  switch (ioInput.Byte() % 5) {
    case 0:
      return OwnerOf(getpid(), RunOf(getpid()), item, 0);
    case 1:
      return OwnerOf(EndedPid(), "ended-run", item, 1);
    case 2:
      return Text(ioInput, 40);
    case 3:
      return std::to_string(ioInput.Word() % 100000) + " " + Text(ioInput, 8) + " 0 0 0";
    default:
      return OwnerOf(EndedPid(), "ended-run", item, 0);
  }
}

void Set(const std::string& inKey, const std::string& inValue) {
  GPrefs::SetString(GPrefs::kDefaultLevel, kSection, GBuffer(inKey.data(), static_cast<i32>(inKey.size())),
                    GString(inValue.c_str()));
}

// What is at inPath itself: its identity and kind; empty when nothing is.
std::string Identity(const std::string& inPath) {
  struct stat info {};
  if (lstat(inPath.c_str(), &info) != 0)
    return std::string();
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_mode);
}

// Whether inPath is (or lies in) an item made as the plug-in makes them: the first two; the two foreign ones too
// when the run is not root's, as they are then the user's own.
bool IsThePlugInsOwn(const std::string& inPath, const World& inWorld) {
  const size_t made = geteuid() == 0 ? 2 : 12;
  for (size_t index = 0; index < made; ++index) {
    if (index >= 2 && index < 10)
      continue;
    const std::string& item = inWorld.mItems[index];
    if (inPath == item || inPath.compare(0, item.size() + 1, item + "/") == 0)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  World& world = TheWorld();
  Build(world);
  GPrefs::RemoveSectionAtLevel(GPrefs::kDefaultLevel, kSection);

  fuzz::InputReader input(inData, inSize);
  const uint8_t count = input.Byte();
  Set("MaxCount", count < 200 ? std::to_string(count % 24) : Text(input, 12));
  for (uint8_t entries = input.Byte() % 24; entries > 0 && input.Left() > 0; --entries) {
    const std::string number = std::to_string(input.Byte() % 24);
    const uint8_t kind = input.Byte();
    if ((kind & 1) != 0)
      Set("FilePathName_" + number, ListedPath(input, world));
    if ((kind & 2) != 0)
      Set("FilePathOwner_" + number, ListedOwner(input, world));
    if ((kind & 6) == 4)
      Set(Text(input, 16), Text(input, 16));
  }

  std::map<std::string, std::string> before;
  for (const std::string& item : fuzz::ItemsBelow(world.mRoot))
    before[item] = Identity(item);
  for (const std::string& folder : {world.mTemporary, world.mSettings, world.mRoot})
    before[folder] = Identity(folder);

  GRVXSmartPathName::PurgeLeftovers();

  for (const auto& [item, identity] : before) {
    const std::string now = Identity(item);
    if (now.empty()) {
      fuzz::Require(IsThePlugInsOwn(item, world), "the purge deleted what the plug-in did not make");
      continue;
    }
    fuzz::Require(now == identity, "the purge changed what it left");
  }
  return 0;
}
