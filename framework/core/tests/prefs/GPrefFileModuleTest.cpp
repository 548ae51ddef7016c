// Tests of the preference modules over real files: the saved bytes, the lock file of a shared file and the
// waits on it, the locked update, and the replacing save of an unshared file.
#include "core/GPrefFileModule.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "PrefsTestSupport.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPrefSharedFileModule.h"
#include "files/FileTestSupport.h"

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
  ino_t InodeOf(const std::string& inRelative) const {
    struct stat info {};
    EXPECT_EQ(0, stat(Native(inRelative).c_str(), &info)) << inRelative;
    return info.st_ino;
  }
};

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
  EXPECT_FALSE(std::filesystem::exists(Native("x.prefs.tmp")));
}

// The temporary file cannot be made: the save fails with the file layer's error, the old file stays whole and
// the store stays dirty, so that the next flush tries again and succeeds.
TEST_F(GPrefFileTest, SaveThatCannotStartKeepsTheOldFileAndTheDirtyFlag) {
  WriteFile("x.prefs", OneValueText("old"));
  std::filesystem::create_directory(Native("x.prefs.tmp"));
  GPrefFileModule module(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  EXPECT_THROWS_CODE(module.Flush(), 40015u);
  EXPECT_TRUE(module.IsDirty());
  EXPECT_EQ(ReadFile("x.prefs"), OneValueText("old"));
  std::filesystem::remove(Native("x.prefs.tmp"));
  module.Flush();
  EXPECT_EQ(Value(module), "new");
  GPrefFileModule back(Path("x.prefs"), GMacRomanEncoding::GetInstance());
  EXPECT_EQ(Value(back), "new");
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
  EXPECT_FALSE(std::filesystem::exists(Native("x.prefs.tmp")));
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

}  // namespace
