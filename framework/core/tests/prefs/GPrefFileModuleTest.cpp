// Tests of the preference modules over real files: the saved bytes, the lock file of a shared file and the
// waits on it, the locked update, and the replacing save of an unshared file.
#include "core/GPrefFileModule.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PrefsTestSupport.h"
#include "core/GDictBufferReader.h"
#include "core/GException.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPrefSharedFileModule.h"
#include "core/GStringTables.h"
#include "core/GUserMessage.h"
#include "files/FileTestSupport.h"
#include "testing/RowName.h"

namespace {

using std::chrono::milliseconds;

// A store of one section with one pair ("K\u00e4se") and one section left without keys.
void FillStore(GPrefModule& ioModule) {
  ioModule.SetValue(GBuffer("S"), GBuffer("k"), UnicodeText(u"K\u00e4se"));
  ioModule.SetValue(GBuffer("Empty"), GBuffer("gone"), GString("x"));
  ioModule.RemoveKey(GBuffer("Empty"), GBuffer("gone"));
}

// The file FillStore saves, as UTF-16LE after FF FE.
std::string UnicodeFile(const std::u16string& inText) {
  std::string bytes("\xFF\xFE", 2);
  for (char16_t unit : inText) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

const std::u16string kSavedText = u"#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"K\u00e4se\"\r#ENDDICT\r\r#ENDPREFS\r";
// The same in Mac Roman, where a-umlaut is 8A.
const std::string kSavedMacRoman = "#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"K\x8Ase\"\r#ENDDICT\r\r#ENDPREFS\r";

// A text of one section "S" with k = inValue, LF line ends.
std::string OneValueText(const std::string& inValue) {
  return "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"" + inValue + "\"\n#ENDDICT\n#ENDPREFS\n";
}

std::string Value(GPrefModule& inModule, const char* inSection = "S", const char* inKey = "k") {
  return Utf8(inModule.GetValue(GBuffer(inSection), GBuffer(inKey)));
}

// Runs inCall on a thread of its own and tells whether it has finished.
class Background {
public:
  template <class Call>
  explicit Background(Call inCall)
      : mThread([this, inCall]() {
          try {
            inCall();
          } catch (const GException& inError) {
            mCode = inError.GetCode();
          }
          std::lock_guard<std::mutex> hold(mMutex);
          mDone = true;
          mChanged.notify_all();
        }) {}
  ~Background() { mThread.join(); }

  // True when the call finished within inLimit.
  bool WaitDone(milliseconds inLimit) {
    std::unique_lock<std::mutex> hold(mMutex);
    return mChanged.wait_for(hold, inLimit, [this] { return mDone; });
  }
  // The code of the GException the call threw, 0 for none.
  u32 Code() const { return mCode; }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mDone = false;
  std::atomic<u32> mCode{0};
  std::thread mThread;
};

class GPrefFileTest : public PlatformSuite<TemporaryFolderTest> {
protected:
  // In a child process: makes the items (relative paths; "" is the folder) a user's without privileges and
  // becomes that user, when the test runs as root, for whom no right is ever refused. False when it cannot.
  bool BecomeOwnerWithoutPrivileges(std::initializer_list<const char*> inItems) const {
    if (geteuid() != 0)
      return true;
    constexpr uid_t kNobody = 65534;
    for (const char* item : inItems) {
      if (chown(*item == '\0' ? mRoot.c_str() : Native(item).c_str(), kNobody, kNobody) != 0)
        return false;
    }
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
  }
  ino_t InodeOf(const std::string& inRelative) const {
    struct stat info {};
    EXPECT_EQ(0, stat(Native(inRelative).c_str(), &info)) << inRelative;
    return info.st_ino;
  }
  // Every item inside the folder, as paths relative to it (links are not followed).
  std::set<std::string> Items(const std::string& inFolder = std::string()) const {
    std::set<std::string> items;
    for (const auto& entry : std::filesystem::directory_iterator(Native(inFolder))) {
      const std::string item =
          inFolder.empty() ? entry.path().filename().string() : inFolder + "/" + entry.path().filename().string();
      items.insert(item);
      if (entry.symlink_status().type() == std::filesystem::file_type::directory)
        items.merge(Items(item));
    }
    return items;
  }
};

// Whether inPath (given as the system reaches it) holds a preferences text that reads to its end.
bool ReadsWhole(const std::string& inPath, GEncoding* inEncoding) {
  GHashMap<GBuffer, GHashMap<GBuffer, GString>> sections;
  GDictBufferReader<GBuffer, GString> reader(sections);
  try {
    reader.ParseFile(GPathName(inPath.c_str()), inEncoding);
  } catch (const GException&) {
    return false;
  }
  return reader.IsWhole() && sections.mCount > 0;
}

struct SavedFileRow {
  const char* name;
  GEncoding* (*encoding)();
  std::string bytes;
};

class GPrefSavedFileTest : public GPrefFileTest, public ::testing::WithParamInterface<SavedFileRow> {};

TEST_P(GPrefSavedFileTest, FileModuleWritesTheExactBytesAndReadsThemBack) {
  GEncoding* encoding = GetParam().encoding();
  {
    GPrefFileModule module(Path("x.prefs"), encoding);
    FillStore(module);
    module.Flush();
    EXPECT_FALSE(module.IsDirty());
  }
  EXPECT_EQ(ReadFile("x.prefs"), GetParam().bytes);
  GPrefFileModule back(Path("x.prefs"), encoding);
  EXPECT_EQ(Value(back), "K\xC3\xA4se");
  GArray<GBuffer> sections;
  back.GetSections(sections);
  EXPECT_EQ(sections.mCount, 1) << "the empty section is not in the file";
}

TEST_P(GPrefSavedFileTest, SharedModuleWritesTheSameBytes) {
  GPrefSharedFileModule module(Path("x.prefs"), GetParam().encoding());
  FillStore(module);
  module.Flush();
  EXPECT_EQ(ReadFile("x.prefs"), GetParam().bytes);
  EXPECT_TRUE(std::filesystem::is_regular_file(Native("x.prefslock")));
}

INSTANTIATE_TEST_SUITE_P(Rows, GPrefSavedFileTest,
                         ::testing::Values(SavedFileRow{"UTF16", &GUnicodeEncoding::GetInstance,
                                                        UnicodeFile(kSavedText)},
                                           SavedFileRow{"MacRoman", &GMacRomanEncoding::GetInstance, kSavedMacRoman},
                                           // A module without an encoding saves UTF-16 rather than an empty file.
                                           SavedFileRow{"NoEncodingIsUTF16", []() -> GEncoding* { return nullptr; },
                                                        UnicodeFile(kSavedText)}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// A text far longer than one write block comes back whole.
TEST_F(GPrefFileTest, LargeStoreComesBackWhole) {
  constexpr int kKeys = 4000;
  const auto key = [](int inIndex) { return GBuffer(("key" + std::to_string(inIndex)).c_str()); };
  const auto value = [](int inIndex) { return "value " + std::to_string(inIndex * 7919) + " \"quoted\" \\ end"; };
  {
    GPrefFileModule module(Path("x.prefs"), GUnicodeEncoding::GetInstance());
    for (int index = 0; index < kKeys; ++index)
      module.SetValue(GBuffer(index % 2 ? "Odd" : "Even"), key(index), GString(value(index).c_str()));
    module.Flush();
  }
  ASSERT_GT(ReadFile("x.prefs").size(), 4u * 64 * 1024);
  GPrefFileModule back(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  GArray<GBuffer> keys;
  back.GetKeys(GBuffer("Odd"), keys);
  back.GetKeys(GBuffer("Even"), keys);
  EXPECT_EQ(keys.mCount, kKeys);
  for (int index = 0; index < kKeys; ++index)
    ASSERT_EQ(Utf8(back.GetValue(GBuffer(index % 2 ? "Odd" : "Even"), key(index))), value(index)) << index;
}

TEST_F(GPrefFileTest, MissingFileIsAnEmptyStoreAndOnlyADirtySaveMakesIt) {
  GPrefFileModule module(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  EXPECT_FALSE(module.IsDirty());
  module.Flush();
  EXPECT_FALSE(std::filesystem::exists(Native("x.prefs"))) << "a clean store writes nothing";
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("v"));
  module.Flush();
  GPrefFileModule back(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  EXPECT_EQ(Value(back), "v");
}

TEST_F(GPrefFileTest, SetPathNameWritesTheCleanStoreToTheNewFileAtOnce) {
  WriteFile("a.prefs", OneValueText("from a"));
  GPrefFileModule module(Path("a.prefs"), GMacRomanEncoding::GetInstance());
  ASSERT_FALSE(module.IsDirty());
  module.SetPathName(Path("b.prefs"));
  EXPECT_FALSE(module.IsDirty());
  EXPECT_EQ(ReadFile("b.prefs"), "#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"from a\"\r#ENDDICT\r\r#ENDPREFS\r");
  EXPECT_EQ(ReadFile("a.prefs"), OneValueText("from a"));
  EXPECT_EQ(module.GetPathName(), Path("b.prefs"));
}

TEST_F(GPrefFileTest, SaveReplacesTheFileKeepingItsPermissions) {
  WriteFile("x.prefs", OneValueText("old"));
  ASSERT_EQ(0, chmod(Native("x.prefs").c_str(), 0640));
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  module.Flush();
  EXPECT_EQ(ModeOf("x.prefs"), 0640u);
  GPrefFileModule back(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(back), "new");
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"}) << "no temporary file is left";
}

// The temporary file cannot be made (a folder that its owner made read-only): the save fails with the file
// layer's error, the old file stays whole and the store stays dirty, so that the next flush, once the folder may
// be written again, succeeds.
TEST_F(GPrefFileTest, SaveThatCannotStartKeepsTheOldFileAndTheDirtyFlag) {
  WriteFile("x.prefs", OneValueText("old"));
  ChildProcess child([&] {
    if (!BecomeOwnerWithoutPrivileges({"", "x.prefs"}))
      return 3;
    GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
    module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
    chmod(mRoot.c_str(), 0555);
    const bool refused = ThrowsCode([&] { module.Flush(); }, 40074) && module.IsDirty();
    chmod(mRoot.c_str(), 0755);
    if (!refused || ReadFile("x.prefs") != OneValueText("old"))
      return 1;
    module.Flush();
    return module.IsDirty() ? 2 : 0;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0)
      << "1: the save did not fail with 40074, dirty, the old file whole; 2: no retry; 3: no user";
  GPrefFileModule back(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(back), "new");
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"});
}

// A write that fails part-way (the file size limit of a child process stands in for a full disk): the old file
// is whole and no temporary file is left.
TEST_F(GPrefFileTest, SaveThatFailsWhileWritingKeepsTheOldFile) {
  WriteFile("x.prefs", OneValueText("old"));
  ChildProcess child([&] {
    signal(SIGXFSZ, SIG_IGN);
    GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
    module.SetValue(GBuffer("S"), GBuffer("k"), GString(std::string(4096, 'n').c_str()));
    const rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    return ThrowsCode([&] { module.Flush(); }, 40074) && module.IsDirty() ? 0 : 1;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0) << "the save must fail with 40074 and stay dirty";
  EXPECT_EQ(ReadFile("x.prefs"), OneValueText("old"));
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"}) << "no temporary file is left";
}

struct LockPathRow {
  const char* name;
  const char* file;
  const char* lock;
};

class GPrefLockPathTest : public GPrefFileTest, public ::testing::WithParamInterface<LockPathRow> {};

TEST_P(GPrefLockPathTest, LockFileTakesLockAfterTheExtension) {
  GPrefSharedFileModule module(Path(GetParam().file), nullptr);
  GPathName lock;
  module.GetLockFilePath(lock);
  EXPECT_EQ(Utf8(lock.GetString()), Native(GetParam().lock));
}

INSTANTIATE_TEST_SUITE_P(Rows, GPrefLockPathTest,
                         ::testing::Values(LockPathRow{"Prefs", "VorlundPrinterProcessor.prefs",
                                                       "VorlundPrinterProcessor.prefslock"},
                                           LockPathRow{"NoExtension", "x", "x.lock"}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

struct SharedReadRow {
  const char* name;
  std::string bytes;
};

class GPrefSharedReadTest : public GPrefFileTest, public ::testing::WithParamInterface<SharedReadRow> {};

// The shared file is read by its mark (or in the system encoding) whatever the module's encoding, and a save
// rewrites it in the module's encoding.
TEST_P(GPrefSharedReadTest, ReadsByTheMarkAndRewritesInTheModulesEncoding) {
  WriteFile("x.prefs", GetParam().bytes);
  GPrefSharedFileModule module(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  EXPECT_EQ(Value(module), "K\xC3\xA4se");
  module.SetDirty(true);
  module.Flush();
  EXPECT_EQ(ReadFile("x.prefs"), UnicodeFile(kSavedText));
}

INSTANTIATE_TEST_SUITE_P(Rows, GPrefSharedReadTest,
                         ::testing::Values(SharedReadRow{"UTF8Mark", "\xEF\xBB\xBF" + OneValueText("K\xC3\xA4se")},
                                           SharedReadRow{"UTF16Mark", UnicodeFile(kSavedText)},
                                           SharedReadRow{"SystemEncoding", OneValueText("K\x8Ase")}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// The other process may hold the file open: a shared file is rewritten in place, never replaced.
TEST_F(GPrefFileTest, SharedSaveRewritesTheFileInPlace) {
  WriteFile("x.prefs", OneValueText("old"));
  const ino_t inode = InodeOf("x.prefs");
  GPrefSharedFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  module.Flush();
  EXPECT_EQ(InodeOf("x.prefs"), inode);
  EXPECT_EQ(ReadFile("x.prefs"), "#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"new\"\r#ENDDICT\r\r#ENDPREFS\r");
}

// While another process holds the lock file exclusively (a writer in the middle of its rewrite), a load waits
// and then reads what the writer finished.
TEST_F(GPrefFileTest, SharedLoadWaitsForTheWritersExclusiveLock) {
  WriteFile("x.prefs", OneValueText("old"));
  GPrefSharedFileModule module(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  ASSERT_EQ(Value(module), "old");
  WriteFile("x.prefslock", "");
  auto writer = std::make_unique<ChildLockHolder>(Native("x.prefslock"), true);
  ASSERT_TRUE(writer->IsLocked());
  WriteFile("x.prefs", "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" ");
  {
    Background load([&] { module.Reload(); });
    EXPECT_FALSE(load.WaitDone(milliseconds(400))) << "the load did not wait for the lock";
    WriteFile("x.prefs", OneValueText("new"));
    writer.reset();
    ASSERT_TRUE(load.WaitDone(milliseconds(10000)));
    EXPECT_EQ(load.Code(), 0u);
  }
  EXPECT_EQ(Value(module), "new");
  EXPECT_TRUE(module.IsLoadedWhole());
}

// While another process reads (a shared lock on the lock file), a save waits and leaves the file alone.
TEST_F(GPrefFileTest, SharedSaveWaitsForAReadersSharedLock) {
  WriteFile("x.prefs", OneValueText("old"));
  WriteFile("x.prefslock", "");
  GPrefSharedFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  auto reader = std::make_unique<ChildLockHolder>(Native("x.prefslock"), false);
  ASSERT_TRUE(reader->IsLocked());
  {
    Background save([&] { module.Flush(); });
    EXPECT_FALSE(save.WaitDone(milliseconds(400))) << "the save did not wait for the lock";
    EXPECT_EQ(ReadFile("x.prefs"), OneValueText("old"));
    reader.reset();
    ASSERT_TRUE(save.WaitDone(milliseconds(10000)));
    EXPECT_EQ(save.Code(), 0u);
  }
  EXPECT_EQ(ReadFile("x.prefs"), "#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"new\"\r#ENDDICT\r\r#ENDPREFS\r");
}

class GPrefSharedUpdateTest : public GPrefFileTest {
protected:
  void SetUp() override {
    GPrefFileTest::SetUp();
    WriteFile("x.prefs", OneValueText("old"));
  }
  // Sets S/k to inValue.
  static bool Change(GPrefSharedFileModule& ioModule, const char* inValue) {
    ioModule.SetValue(GBuffer("S"), GBuffer("k"), GString(inValue));
    return true;
  }
};

TEST_F(GPrefSharedUpdateTest, UpdateChangesTheFileAsItIsNow) {
  GPrefSharedFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  // Another process adds a section after this module read the file.
  WriteFile("x.prefs",
            "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\n\"P\"\n#BEGINDICT\n\"p\" \"theirs\"\n"
            "#ENDDICT\n#ENDPREFS\n");
  EXPECT_TRUE(module.Update([&] { return Change(module, "mine"); }));
  EXPECT_FALSE(module.IsDirty());
  GPrefSharedFileModule back(Path("x.prefs"), nullptr);
  EXPECT_EQ(Value(back), "mine");
  EXPECT_EQ(Value(back, "P", "p"), "theirs");
}

TEST_F(GPrefSharedUpdateTest, UpdateWithoutAChangeLeavesTheFileAlone) {
  GPrefSharedFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_FALSE(module.Update([] { return false; }));
  EXPECT_EQ(ReadFile("x.prefs"), OneValueText("old"));
}

struct DamagedFileRow {
  const char* name;
  std::string text;
};

class GPrefDamagedUpdateTest : public GPrefSharedUpdateTest, public ::testing::WithParamInterface<DamagedFileRow> {};

// A file that is not read whole is never written: the part that could not be read would be lost.
TEST_P(GPrefDamagedUpdateTest, UpdateRefusesAFileItCouldNotReadWhole) {
  WriteFile("x.prefs", GetParam().text);
  GPrefSharedFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_FALSE(module.IsLoadedWhole());
  bool changed = false;
  EXPECT_THROWS_CODE(module.Update([&] { return changed = Change(module, "mine"); }), 40056u);
  EXPECT_FALSE(changed);
  EXPECT_EQ(ReadFile("x.prefs"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GPrefDamagedUpdateTest,
    ::testing::Values(DamagedFileRow{"BlockLacksAValue",
                                     "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\n\"P\"\n"
                                     "#BEGINDICT\n\"p\"\n#ENDDICT\n#ENDPREFS\n"},
                      DamagedFileRow{"StrayWord",
                                     "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\nstray\n#ENDPREFS\n"},
                      DamagedFileRow{"WrongFirstWord", "#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\n"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

// Two processes save one file, each 400 times, each from its own store: every save succeeds, and whatever a save
// reads between its own saves, as at the end, is a whole file.
TEST_F(GPrefFileTest, TwoProcessesSavingOneFileNeverFailEachOther) {
  constexpr int kSaves = 400;
  int gate[2];
  int ready[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(ready), 0);
  const auto saver = [&](const char* inKey) {
    return [&, inKey] {
      close(gate[1]);
      close(ready[0]);
      // Each store reads the file before either saves, so neither holds what the other saved.
      GPrefFileModule module(Path("x.prefs"), GUnicodeEncoding::GetInstance());
      const char loaded = 1;
      if (write(ready[1], &loaded, 1) != 1)
        return 251;
      char byte;
      // Both start at once: the gate opens (end of file) when the test closes its end.
      while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      int failed = 0;
      for (int save = 0; save < kSaves; ++save) {
        module.SetValue(GBuffer("S"), GBuffer(inKey), GString(std::to_string(save).c_str()));
        if (!ThrowsCode([&] { module.Flush(); }, 0) || !ReadsWhole(Native("x.prefs"), GUnicodeEncoding::GetInstance()))
          ++failed;
      }
      return failed > 250 ? 250 : failed;
    };
  };
  ChildProcess first(saver("first"));
  ChildProcess second(saver("second"));
  close(gate[0]);
  close(ready[1]);
  ASSERT_GT(first.GetPid(), 0);
  ASSERT_GT(second.GetPid(), 0);
  // The gate opens once both stores are loaded (or a child ended: its end closes its side of the pipe).
  char loaded[2];
  size_t got = 0;
  while (got < sizeof(loaded)) {
    const ssize_t count = read(ready[0], loaded + got, sizeof(loaded) - got);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      break;
    got += static_cast<size_t>(count);
  }
  close(ready[0]);
  close(gate[1]);
  EXPECT_EQ(got, sizeof(loaded)) << "both stores were loaded before the saves began";
  EXPECT_EQ(first.Wait(std::chrono::milliseconds(120000)), 0) << "failed saves or cut files of the first";
  EXPECT_EQ(second.Wait(std::chrono::milliseconds(120000)), 0) << "failed saves or cut files of the second";
  EXPECT_TRUE(ReadsWhole(Native("x.prefs"), GUnicodeEncoding::GetInstance()));
  GPrefFileModule back(Path("x.prefs"), GUnicodeEncoding::GetInstance());
  const std::string last = Value(back, "S", "first") + Value(back, "S", "second");
  EXPECT_EQ(last, std::to_string(kSaves - 1)) << "the file is the last save of one of them";
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"}) << "no temporary file is left";
}

// Records what the user is told.
class RecordingSink : public GUserMessage {
public:
  void ShowInformation(const GString& inTitle, const GString& inText) override {
    mTold.push_back(Utf8(inTitle) + "|" + Utf8(inText));
  }
  std::vector<std::string> mTold;
};

// The framework's texts and a sink that records, for the tests of what the user is told.
class GPrefToldTest : public GPrefFileTest {
protected:
  void SetUp() override {
    GPrefFileTest::SetUp();
    GStringTables::Initialize();
    GException::RegisterErrorStrings();
    mSink = new RecordingSink;
    GUserMessage::SetInstance(mSink);
  }
  void TearDown() override {
    GUserMessage::SetInstance(nullptr);
    GStringTables::Terminate();
    GPrefFileTest::TearDown();
  }
  // The notice that inFile was kept as inKept.
  std::string KeptNotice(const std::string& inFile, const std::string& inKept) const {
    return "|The preferences file " + Native(inFile) + " could not be read whole. It is kept as " + Native(inKept) +
           ", and a new file with the current preferences takes its place.";
  }

  RecordingSink* mSink = nullptr;
};

struct DamagedSaveRow {
  const char* name;
  std::string text;
  const char* readValue;  // what the load read of S/k
};

// The plug-in's own kind of file with its damage: a blank line inside the first block.
const std::string kBlankLineInTheFirstBlock =
    "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n\n\"j\" \"lost\"\n#ENDDICT\n\"SmartFileList\"\n#BEGINDICT\n"
    "\"MaxCount\" \"1\"\n\"FilePathName_1\" \"/tmp/leftover\"\n#ENDDICT\n#ENDPREFS\n";

class GPrefDamagedSaveTest : public GPrefToldTest, public ::testing::WithParamInterface<DamagedSaveRow> {};

// A save after a load that stopped early keeps the old file beside the new one, byte for byte, and says so once.
TEST_P(GPrefDamagedSaveTest, KeepsWhatCouldNotBeReadBesideTheNewFile) {
  WriteFile("x.prefs", GetParam().text);
  ASSERT_EQ(0, chmod(Native("x.prefs").c_str(), 0600));
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(module), GetParam().readValue);
  module.SetValue(GBuffer("T"), GBuffer("t"), GString("this session"));
  module.Flush();
  EXPECT_EQ(ReadFile("x.prefs.unread"), GetParam().text) << "the old file, byte for byte";
  EXPECT_EQ(ModeOf("x.prefs.unread"), 0600u);
  EXPECT_TRUE(ReadsWhole(Native("x.prefs"), GMacRomanEncoding::GetInstance()));
  GPrefFileModule back(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(back, "T", "t"), "this session");
  EXPECT_EQ(mSink->mTold, std::vector<std::string>{KeptNotice("x.prefs", "x.prefs.unread")});
  // The file is whole now: later saves keep nothing more and say nothing.
  module.SetValue(GBuffer("T"), GBuffer("t"), GString("later"));
  module.Flush();
  EXPECT_EQ(Items(), (std::set<std::string>{"x.prefs", "x.prefs.unread"}));
  EXPECT_EQ(mSink->mTold.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GPrefDamagedSaveTest,
    ::testing::Values(DamagedSaveRow{"BlankLineInTheFirstBlock", kBlankLineInTheFirstBlock, ""},
                      DamagedSaveRow{"BlockLacksAValue",
                                     "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\n\"P\"\n"
                                     "#BEGINDICT\n\"p\"\n#ENDDICT\n#ENDPREFS\n",
                                     "old"},
                      DamagedSaveRow{"StrayWord",
                                     "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\nstray\n\"P\"\n"
                                     "#BEGINDICT\n\"p\" \"q\"\n#ENDDICT\n#ENDPREFS\n",
                                     "old"},
                      DamagedSaveRow{"CutInsideABlock", "#BEGINPREFS\n\"S\"\n#BEGINDICT\n\"k\" \"old\"\n\"j\" \"cu",
                                     ""},
                      // A file of another encoding, or of another program, reads as nothing at all.
                      DamagedSaveRow{"WrongFirstWord", "#BEGINDICT\n\"k\" \"old\"\n#ENDDICT\n", ""}),
    testsupport::RowName());

// A name already taken by an earlier kept file is left alone; the next free one is used.
TEST_F(GPrefToldTest, AKeptFileOfEarlierIsNotReplaced) {
  WriteFile("x.prefs", kBlankLineInTheFirstBlock);
  WriteFile("x.prefs.unread", "earlier");
  MakeLink("x.prefs.unread-2", "nowhere");
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("T"), GBuffer("t"), GString("now"));
  module.Flush();
  EXPECT_EQ(ReadFile("x.prefs.unread"), "earlier");
  EXPECT_EQ(ReadFile("x.prefs.unread-3"), kBlankLineInTheFirstBlock);
  EXPECT_EQ(mSink->mTold, std::vector<std::string>{KeptNotice("x.prefs", "x.prefs.unread-3")});
}

// A file that cannot be read at all (its owner, not the test's root, may not read it) is kept the same way.
TEST_F(GPrefToldTest, AFileThatCannotBeReadIsKept) {
  WriteFile("x.prefs", OneValueText("unreadable"));
  ChildProcess child([&] {
    if (!BecomeOwnerWithoutPrivileges({"", "x.prefs"}))
      return 3;
    chmod(Native("x.prefs").c_str(), 0);
    GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
    module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
    if (!ThrowsCode([&] { module.Flush(); }, 0))
      return 1;
    return mSink->mTold == std::vector<std::string>{KeptNotice("x.prefs", "x.prefs.unread")} ? 0 : 2;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(), 0) << "1: the save failed; 2: the user was not told; 3: no user without rights";
  ASSERT_EQ(0, chmod(Native("x.prefs.unread").c_str(), 0600));
  EXPECT_EQ(ReadFile("x.prefs.unread"), OneValueText("unreadable"));
  EXPECT_TRUE(ReadsWhole(Native("x.prefs"), GMacRomanEncoding::GetInstance()));
}

TEST_F(GPrefToldTest, AWholeFileIsReplacedWithoutACopyOrANotice) {
  WriteFile("x.prefs", OneValueText("old"));
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  module.Flush();
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"});
  EXPECT_TRUE(mSink->mTold.empty());
}

struct LinkedSaveRow {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // made in order: where, its text
  const char* path;                                        // the module's path
  const char* file;                                        // the file the links lead to
  bool fileExists;
};

class GPrefLinkedSaveTest : public GPrefFileTest, public ::testing::WithParamInterface<LinkedSaveRow> {};

// A save through a link writes the file the link leads to, beside which its temporary file was; every link stays
// as it was.
TEST_P(GPrefLinkedSaveTest, WritesTheFileTheLinkLeadsToAndKeepsTheLink) {
  const LinkedSaveRow& row = GetParam();
  MakeFolder("a/b");
  if (row.fileExists)
    WriteFile(row.file, OneValueText("old"));
  for (const auto& [where, text] : row.links)
    MakeLink(where, text == "ROOT" ? mRoot + "/a/real.prefs" : text);
  const std::set<std::string> before = Items();
  GPrefFileModule module(Path(row.path), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(module), row.fileExists ? "old" : "");
  module.SetValue(GBuffer("T"), GBuffer("t"), GString("new"));
  module.Flush();
  for (const auto& [where, text] : row.links) {
    EXPECT_TRUE(std::filesystem::is_symlink(Native(where))) << where;
    EXPECT_EQ(std::filesystem::read_symlink(Native(where)).string(), text == "ROOT" ? mRoot + "/a/real.prefs" : text);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Native(row.file))));
  GPrefFileModule back(Path(row.file), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(back), row.fileExists ? "old" : "") << "what the file held before is still there";
  EXPECT_EQ(Value(back, "T", "t"), "new");
  std::set<std::string> expected = before;
  expected.insert(row.file);
  EXPECT_EQ(Items(), expected) << "nothing but the file is new";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GPrefLinkedSaveTest,
    ::testing::Values(LinkedSaveRow{"RelativeLink", {{"a/x.prefs", "real.prefs"}}, "a/x.prefs", "a/real.prefs", true},
                      LinkedSaveRow{"AbsoluteLink", {{"x.prefs", "ROOT"}}, "x.prefs", "a/real.prefs", true},
                      LinkedSaveRow{
                          "LinkIntoAnotherFolder", {{"x.prefs", "a/b/real.prefs"}}, "x.prefs", "a/b/real.prefs", true},
                      LinkedSaveRow{"LinkToALink",
                                    {{"a/b/mid.prefs", "../real.prefs"}, {"x.prefs", "a/b/mid.prefs"}},
                                    "x.prefs",
                                    "a/real.prefs",
                                    true},
                      // "c" leads to a/b, so ".." from inside it is a, not the folder that holds c.
                      LinkedSaveRow{"DotDotBehindAFolderLink",
                                    {{"c", "a/b"}, {"a/b/x.prefs", "../real.prefs"}},
                                    "c/x.prefs",
                                    "a/real.prefs",
                                    true},
                      LinkedSaveRow{"DanglingLink", {{"x.prefs", "a/real.prefs"}}, "x.prefs", "a/real.prefs", false}),
    testsupport::RowName());

// Links in a circle lead to no file: the save fails with the system's error and changes none of them.
TEST_F(GPrefFileTest, LinksInACircleFailTheSaveAndStay) {
  MakeLink("x.prefs", "y.prefs");
  MakeLink("y.prefs", "x.prefs");
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  EXPECT_THROWS_CODE(module.Flush(), 40074u);
  EXPECT_TRUE(module.IsDirty());
  EXPECT_EQ(std::filesystem::read_symlink(Native("x.prefs")).string(), "y.prefs");
  EXPECT_EQ(Items(), (std::set<std::string>{"x.prefs", "y.prefs"}));
}

struct OddItemRow {
  const char* name;
  void (*make)(const std::string& inPath);
};

class GPrefOddItemTest : public GPrefFileTest, public ::testing::WithParamInterface<OddItemRow> {};

// Something that is no file where the file should be is left as it is: the load (bounded, a FIFO must not hang
// it) gives an empty store, the save fails with 40280 and stays dirty, and nothing is left beside it.
TEST_P(GPrefOddItemTest, IsLeftAsItIsAndTheSaveFails) {
  GetParam().make(Native("x.prefs"));
  const std::filesystem::file_type type = std::filesystem::symlink_status(Native("x.prefs")).type();
  ChildProcess child([&] {
    GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
    GArray<GBuffer> sections;
    module.GetSections(sections);
    module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
    return sections.mCount == 0 && ThrowsCode([&] { module.Flush(); }, 40280) && module.IsDirty() ? 0 : 1;
  });
  ASSERT_GT(child.GetPid(), 0);
  EXPECT_EQ(child.Wait(std::chrono::milliseconds(20000)), 0);
  EXPECT_EQ(std::filesystem::symlink_status(Native("x.prefs")).type(), type);
  EXPECT_EQ(Items(), std::set<std::string>{"x.prefs"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GPrefOddItemTest,
    ::testing::Values(
        OddItemRow{"Folder", [](const std::string& inPath) { std::filesystem::create_directory(inPath); }},
        OddItemRow{"FIFO", [](const std::string& inPath) { ASSERT_EQ(mkfifo(inPath.c_str(), 0600), 0); }}),
    testsupport::RowName());

// A save takes away the temporary files that saves of processes that have ended left beside the file (killed in
// the middle of a save) once nothing has written them for a while; those of a running process, one written lately
// (its pid may be of another pid namespace sharing the folder), a link, another user's file and other files stay.
TEST_F(GPrefFileTest, SaveRemovesTheTemporaryFilesOfEndedProcesses) {
  const std::string deadPid = std::to_string(MakeDeadPid());
  const std::string dead = "x.prefs." + deadPid + "-a1B2c3.tmp";
  const std::string fresh = "x.prefs." + deadPid + "-d4E5f6.tmp";
  const std::string link = "x.prefs." + deadPid + "-g7H8i9.tmp";
  const std::string others = "x.prefs." + deadPid + "-j1K2l3.tmp";
  const std::string running = "x.prefs." + std::to_string(getppid()) + "-a1B2c3.tmp";
  std::set<std::string> stay{"x.prefs", fresh, link, running, "x.prefs.notes.tmp", "y.prefs.1-a1B2c3.tmp", "target"};
  for (const std::string& name : {dead, fresh, running, std::string("x.prefs.notes.tmp"),
                                  std::string("y.prefs.1-a1B2c3.tmp"), std::string("target"), others})
    WriteFile(name, "left");
  ASSERT_EQ(symlink("target", Native(link).c_str()), 0);
  // Written an hour ago, as a save killed then left it.
  const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  for (const std::string& name : {dead, link, others, std::string("target")})
    ASSERT_EQ(utimensat(AT_FDCWD, Native(name).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  // Another user's file can be made only by root; elsewhere it is one of this user's, which goes.
  if (chown(Native(others).c_str(), 4242, 4242) == 0)
    stay.insert(others);
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  module.Flush();
  EXPECT_EQ(Items(), stay);
  EXPECT_EQ(ReadFile("target"), "left");
}

}  // namespace
