// Tests of the Sendricor registry over registry files written as the Printer Processor writes them.
#include "pplink/GPPRegistry.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GLockFile.h"
#include "core/GPrefSharedFileModule.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "pplink/testing/IPCTest.h"
#include "pplink/testing/Notice.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/ChildProcess.h"
#include "testing/EncodingFixtures.h"
#include "testing/TemporaryFolderTest.h"
#include "testing/TestText.h"
#include "testing/ThrowsCode.h"
#include "testing/WaitUntil.h"

namespace {

using namespace ipctest;
using namespace testsupport;
using std::chrono::milliseconds;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Dictionary = GHashMap<GBuffer, GString>;

GString Text(const std::string& inUtf8) {
  return GString(inUtf8.data(), static_cast<i32>(inUtf8.size()), GUTF8Encoding::GetInstance(), true);
}

// The text in double quotes with the dictionary escapes.
std::string Quoted(const std::string& inText) {
  std::string quoted = "\"";
  for (char c : inText) {
    if (c == '"' || c == '\\')
      quoted += '\\';
    if (c == '\r' || c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

std::string Block(const Pairs& inPairs) {
  std::string block = "#BEGINDICT\n";
  for (const auto& [key, value] : inPairs)
    block += Quoted(key) + " " + Quoted(value) + "\n";
  return block + "#ENDDICT\n";
}

// A preferences text with the sections in the order given, LF line ends, UTF-8.
std::string PrefsText(const std::vector<std::pair<std::string, Pairs>>& inSections) {
  std::string text = "#BEGINPREFS\n";
  for (const auto& [name, pairs] : inSections)
    text += "\n" + Quoted(name) + "\n" + Block(pairs);
  return text + "\n#ENDPREFS\n";
}

const std::pair<std::string, Pairs> kOtherSection{"HTTPServerSettings", {{"Port", "8080"}}};

// A registry file of the entries (key, entry pairs) and the Printer Processor's own section.
std::string RegistryText(const std::vector<std::pair<std::string, Pairs>>& inEntries) {
  Pairs section;
  for (const auto& [key, entry] : inEntries)
    section.emplace_back(key, Block(entry));
  return PrefsText({kOtherSection, {GPPRegistry::kSectionName, section}});
}

// A fresh folder per test that holds the user's "Vorlund Prefs Folder"; the encodings come from the framework
// that runs for the whole program.
class GPPRegistryTest : public EncodingSuite<TemporaryFolderTest> {
protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    mFolder = mRoot + "/Preferences/Vorlund Prefs Folder/Printer Processor";
    mFile = mFolder + "/VorlundPrinterProcessor.prefs";
    GFileSystem::SetSpecialFolder(kUserVorlundPrefsFolder,
                                  GPathName((mRoot + "/Preferences/Vorlund Prefs Folder").c_str()));
  }
  void TearDown() override { GFileSystem::ClearSpecialFolders(); }

  void WriteRegistry(const std::string& inBytes) const {
    std::filesystem::create_directories(mFolder);
    std::ofstream(mFile, std::ios::binary) << inBytes;
  }
  std::string ReadRegistry() const {
    std::ifstream in(mFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The entry under inKey as the file holds it now; false when it is missing or does not read.
  bool ReadBack(const char* inKey, Dictionary& outDict) const {
    GPrefSharedFileModule module(GPathName(mFile.c_str()), nullptr);
    return GPPRegistry::ParseEntryText(outDict, module.GetValue(GBuffer(GPPRegistry::kSectionName), GBuffer(inKey)));
  }
  // The registry's keys in the module's order.
  std::vector<std::string> KeyOrder() const {
    GPrefSharedFileModule module(GPathName(mFile.c_str()), nullptr);
    GArray<GBuffer> keys;
    module.GetKeys(GBuffer(GPPRegistry::kSectionName), keys);
    std::vector<std::string> order;
    for (i32 index = 0; index < keys.mCount; ++index)
      order.emplace_back(keys[index].GetCString(), keys[index].mLength);
    return order;
  }

  static std::string Value(const Dictionary& inDict, const char* inKey) {
    i32 slot;
    return inDict.Find(GBuffer(inKey), slot) < 0 ? "<missing>" : Utf8(inDict.ValueAt(slot));
  }

  std::string mFolder;
  std::string mFile;
};

TEST_F(GPPRegistryTest, PathLiesInThePrinterProcessorsFolder) {
  GPathName path;
  GPPRegistry::GetPrefsFilePath(path);
  EXPECT_EQ(Utf8(path.GetString()), mFile);
}

TEST_F(GPPRegistryTest, MissingFolderIsMadeButNotTheFile) {
  GPPRegistry registry;
  EXPECT_TRUE(std::filesystem::is_directory(mFolder));
  EXPECT_FALSE(std::filesystem::exists(mFile));
  GArray<GString> names;
  EXPECT_FALSE(registry.GetEntryNames(names));
}

TEST_F(GPPRegistryTest, FileWithoutTheSectionHasNoEntries) {
  const std::string text = PrefsText({kOtherSection});
  WriteRegistry(text);
  GPPRegistry registry;
  GArray<GString> names;
  names.Append(GString("stale"));
  EXPECT_FALSE(registry.GetEntryNames(names));
  EXPECT_EQ(names.mCount, 0);
  GPPRegistryEntry entry;
  entry.PDFSettings = GString("kept");
  EXPECT_FALSE(registry.FindEntry(GString("Port"), entry));
  EXPECT_EQ(Utf8(entry.PDFSettings), "kept");
  EXPECT_FALSE(registry.UpdateEntry(GString("Port"), entry));
  EXPECT_EQ(ReadRegistry(), text);
}

TEST_F(GPPRegistryTest, MalformedEntriesAreSkipped) {
  Pairs section{{"Bad1", "not a dictionary"}, {"Bad2", "#BEGINDICT\n\"ActorName\"\n#ENDDICT\n"}};
  WriteRegistry(PrefsText({{GPPRegistry::kSectionName, section}}));
  GPPRegistry registry;
  GArray<GString> names;
  EXPECT_TRUE(registry.GetEntryNames(names)) << "the section has keys";
  EXPECT_EQ(names.mCount, 0);
  GPPRegistryEntry entry;
  EXPECT_FALSE(registry.FindEntry(GString("Bad1"), entry));
  EXPECT_FALSE(registry.UpdateEntry(GString("Bad2"), entry));
}

// Names come from "ActorName", else from the key, and every listed name finds its entry again.
TEST_F(GPPRegistryTest, ListedNamesFindTheirEntries) {
  WriteRegistry("\xEF\xBB\xBF" + RegistryText({{"S1", {{"ActorName", "Proof Press"}, {"PDFSettings", "one"}}},
                                               {"S2", {{"PDFSettings", "two"}}},
                                               {"S3", {{"ActorName", "Gr\xC3\xBCn"}, {"PDFSettings", "three"}}}}));
  GPPRegistry registry;
  GArray<GString> names;
  ASSERT_TRUE(registry.GetEntryNames(names));
  std::vector<std::string> listed;
  for (i32 index = 0; index < names.mCount; ++index) {
    listed.push_back(Utf8(names[index]));
    GPPRegistryEntry entry;
    EXPECT_TRUE(registry.FindEntry(names[index], entry)) << listed.back();
  }
  std::vector<std::string> expected;
  for (const std::string& key : KeyOrder())
    expected.push_back(key == "S1" ? "Proof Press" : key == "S3" ? "Gr\xC3\xBCn" : key);
  EXPECT_EQ(listed, expected);
}

struct FieldsRow {
  const char* name;
  Pairs entry;
  const char* applicationPath;
  const char* contextFilePath;
  bool isVirtualPrinter;
  bool isPlugin;
  const char* pdfSettings;
  bool isActive;
};

class GPPRegistryFieldsTest : public GPPRegistryTest, public ::testing::WithParamInterface<FieldsRow> {};

// The record is filled key by key; a missing PDFSettings keeps what the record held.
TEST_P(GPPRegistryFieldsTest, EntryFillsTheRecord) {
  const FieldsRow& row = GetParam();
  WriteRegistry(RegistryText({{"S1", row.entry}}));
  GPPRegistry registry;
  GPPRegistryEntry entry;
  entry.ContextFilePath = GPathName("/stale/path");
  entry.PDFSettings = GString("prefilled");
  entry.IsActive = false;
  ASSERT_TRUE(registry.FindEntry(GString("S1"), entry));
  EXPECT_EQ(Utf8(entry.ApplicationPath.GetString()), row.applicationPath);
  EXPECT_EQ(Utf8(entry.ContextFilePath.GetString()), row.contextFilePath);
  EXPECT_EQ(entry.IsVirtualPrinter, row.isVirtualPrinter);
  EXPECT_EQ(entry.IsPlugin, row.isPlugin);
  EXPECT_EQ(Utf8(entry.PDFSettings), row.pdfSettings);
  EXPECT_EQ(entry.IsActive, row.isActive);
}

const FieldsRow kFieldsRows[] = {
    {"AllKeys",
     {{"ApplicationPath", "/cache/12/app"},
      {"ContextFilePath", "/cache/12/settings/s.zip"},
      {"IsVirtualPrinter", "false"},
      {"IsPlugin", "true"},
      {"PDFSettings", "Press"},
      {"IsActive", "true"}},
     "/cache/12/app",
     "/cache/12/settings/s.zip",
     false,
     true,
     "Press",
     true},
    {"NoKeysAtAll", {{"Other", "x"}}, "", "", false, false, "prefilled", true},
    {"ContextPathMissingBesideApplicationPath",
     {{"ApplicationPath", "/cache/1/app"}},
     "/cache/1/app",
     "",
     false,
     false,
     "prefilled",
     true},
    {"IsPluginMissingBesideVirtualPrinter", {{"IsVirtualPrinter", "true"}}, "", "", true, false, "prefilled", true},
    {"FlagsAreExactText", {{"IsPlugin", "True"}, {"IsActive", "TRUE"}}, "", "", false, false, "prefilled", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, GPPRegistryFieldsTest, ::testing::ValuesIn(kFieldsRows),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// Three entries with the same "ActorName": finding and updating take the first in the module's key order, which
// is not the file's order.
TEST_F(GPPRegistryTest, SharedActorNameTakesTheFirstInKeyOrder) {
  WriteRegistry(RegistryText({{"S1", {{"ActorName", "Proof"}, {"PDFSettings", "S1"}}},
                              {"S2", {{"ActorName", "Proof"}, {"PDFSettings", "S2"}}},
                              {"S3", {{"ActorName", "Proof"}, {"PDFSettings", "S3"}}}}));
  const std::vector<std::string> order = KeyOrder();
  ASSERT_EQ(order.size(), 3u);
  ASSERT_NE(order[0], "S1") << "the key order must differ from the file's order for this test to tell them apart";
  GPPRegistry registry;
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(GString("Proof"), entry));
  EXPECT_EQ(Utf8(entry.PDFSettings), order[0]);
  entry.PDFSettings = GString("updated");
  ASSERT_TRUE(registry.UpdateEntry(GString("Proof"), entry));
  for (const std::string& key : order) {
    Dictionary dict;
    ASSERT_TRUE(ReadBack(key.c_str(), dict));
    EXPECT_EQ(Value(dict, "PDFSettings"), key == order[0] ? "updated" : key) << key;
  }
}

// An update rewrites the whole file in UTF-16 whatever it was written in, keeps the Printer Processor's own
// section and the entry's unknown keys, and leaves the entry with all nine keys.
TEST_F(GPPRegistryTest, UpdateKeepsOtherSectionsAndUnknownKeysAndWritesUTF16) {
  WriteRegistry(
      "\xEF\xBB\xBF" +
      RegistryText({{"S1", {{"ActorName", "Proof \xC3\xA9"}, {"PDFSettings", "Pr\xC3\xA9sse"}, {"Foo", "bar \"q\""}}},
                    {"S2", {{"ActorName", "Other"}}}}));
  GPPRegistry registry;
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(Text("Proof \xC3\xA9"), entry));
  EXPECT_EQ(Utf8(entry.PDFSettings), "Pr\xC3\xA9sse");
  entry.IsPlugin = false;
  entry.SendricorIconPath = GPathName("/icons/s1.png");
  ASSERT_TRUE(registry.UpdateEntry(Text("Proof \xC3\xA9"), entry));

  const std::string bytes = ReadRegistry();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE#\0", 4));
  Dictionary dict;
  ASSERT_TRUE(ReadBack("S1", dict));
  EXPECT_EQ(dict.mCount, 10);
  EXPECT_EQ(Value(dict, "ActorName"), "Proof \xC3\xA9");
  EXPECT_EQ(Value(dict, "Foo"), "bar \"q\"");
  EXPECT_EQ(Value(dict, "PDFSettings"), "Pr\xC3\xA9sse");
  EXPECT_EQ(Value(dict, "IsPlugin"), "false");
  EXPECT_EQ(Value(dict, "IsVirtualPrinter"), "false");
  EXPECT_EQ(Value(dict, "IsActive"), "true");
  EXPECT_EQ(Value(dict, "SendricorIconPath"), "/icons/s1.png");
  EXPECT_EQ(Value(dict, "ContextFilePath"), "");
  ASSERT_TRUE(ReadBack("S2", dict));
  EXPECT_EQ(Value(dict, "ActorName"), "Other");
  GPrefSharedFileModule module(GPathName(mFile.c_str()), nullptr);
  EXPECT_EQ(Utf8(module.GetValue(GBuffer("HTTPServerSettings"), GBuffer("Port"))), "8080");
  GPPRegistry again;
  EXPECT_TRUE(again.FindEntry(Text("Proof \xC3\xA9"), entry));
}

TEST_F(GPPRegistryTest, UpdateOfANameThatMatchesNothingLeavesTheFile) {
  const std::string text = RegistryText({{"S1", {{"ActorName", "Proof"}}}});
  WriteRegistry(text);
  GPPRegistry registry;
  EXPECT_FALSE(registry.UpdateEntry(GString("proof"), GPPRegistryEntry()));
  EXPECT_EQ(ReadRegistry(), text);
}

// A file whose Printer Processor section does not read is not rewritten: the update would drop that section.
TEST_F(GPPRegistryTest, UpdateRefusesAFileItCannotReadWhole) {
  const std::string text = "#BEGINPREFS\n" + Quoted(GPPRegistry::kSectionName) + "\n" +
                           Block({{"S1", Block({{"ActorName", "Proof"}})}}) +
                           "\"Broken\"\n#BEGINDICT\n\"key without value\"\n#ENDDICT\n#ENDPREFS\n";
  WriteRegistry(text);
  GPPRegistry registry;
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(GString("Proof"), entry));
  EXPECT_THROWS_CODE(registry.UpdateEntry(GString("Proof"), entry), 40056u);
  EXPECT_EQ(ReadRegistry(), text);
}

// The Printer Processor wrote its registry in UTF-8 with an entry whose text holds bytes that are no UTF-8 (the
// dictionary text of the fixture): an update of another entry would rewrite that text cut at those bytes, so the
// file does not count as read whole and the update refuses it (40056), leaving every byte as it was.
TEST_F(GPPRegistryTest, UpdateRefusesAFileWithATextThatDoesNotDecode) {
  std::ifstream fixture(GDICT_TEST_DATA "/dict-invalid-utf8-value-truncated.bin", std::ios::binary);
  const std::string undecodable((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
  ASSERT_EQ(undecodable.size(), 24u);
  const std::string text =
      "\xEF\xBB\xBF" +
      PrefsText(
          {kOtherSection, {GPPRegistry::kSectionName, {{"S1", Block({{"ActorName", "Proof"}})}, {"S2", undecodable}}}});
  WriteRegistry(text);
  GPPRegistry registry;
  EXPECT_FALSE(registry.IsReadWhole());
  GPPRegistryEntry entry;
  entry.IsPlugin = true;
  EXPECT_THROWS_CODE(registry.UpdateEntry(GString("Proof"), entry), 40056u);
  EXPECT_EQ(ReadRegistry(), text);
}

// The Printer Processor (a second process) holds the lock file while it rewrites the file, after this registry
// was read: the update waits for it and then changes the file as the Printer Processor left it.
TEST_F(GPPRegistryTest, UpdateWaitsForAWriterAndKeepsWhatItWrote) {
  WriteRegistry(RegistryText({{"S1", {{"ActorName", "Proof"}, {"IsPlugin", "true"}}}}));
  GPPRegistry registry;
  GPPRegistryEntry entry;
  ASSERT_TRUE(registry.FindEntry(GString("Proof"), entry));

  Notice locked;
  Notice rewrite;
  ChildProcess writer([&]() -> int {
    GLockFile lock(GPathName((mFolder + "/VorlundPrinterProcessor.prefslock").c_str()));
    if (!lock.Lock(GLockFile::kExclusive))
      return 1;
    locked.Send();
    if (!rewrite.WaitFor(milliseconds(20000)))
      return 2;
    WriteRegistry(PrefsText({{"Theirs", {{"added", "while you waited"}}},
                             {GPPRegistry::kSectionName,
                              {{"S1", Block({{"ActorName", "Proof"}, {"IsPlugin", "true"}, {"Extra", "new"}})},
                               {"S9", Block({{"ActorName", "Newcomer"}})}}}}));
    lock.Unlock();
    return 0;
  });
  ASSERT_TRUE(locked.WaitFor(milliseconds(10000)));

  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool updated = false;
  entry.IsPlugin = false;
  std::thread update([&] {
    const bool result = registry.UpdateEntry(GString("Proof"), entry);
    std::lock_guard<std::mutex> hold(mutex);
    updated = result;
    done = true;
    changed.notify_all();
  });
  {
    std::unique_lock<std::mutex> hold(mutex);
    EXPECT_FALSE(changed.wait_for(hold, milliseconds(400), [&] { return done; })) << "the update did not wait";
  }
  rewrite.Send();
  EXPECT_EQ(writer.Wait(milliseconds(20000)), 0);
  update.join();
  EXPECT_TRUE(updated);

  Dictionary dict;
  ASSERT_TRUE(ReadBack("S1", dict));
  EXPECT_EQ(Value(dict, "IsPlugin"), "false");
  EXPECT_EQ(Value(dict, "Extra"), "new");
  ASSERT_TRUE(ReadBack("S9", dict));
  EXPECT_EQ(Value(dict, "ActorName"), "Newcomer");
  GPrefSharedFileModule module(GPathName(mFile.c_str()), nullptr);
  EXPECT_EQ(Utf8(module.GetValue(GBuffer("Theirs"), GBuffer("added"))), "while you waited");
}

// The PDFSettings that a registry made now finds for "Proof"; "<none>" when it finds no entry.
std::string ProofSettings() {
  GPPRegistry registry;
  GPPRegistryEntry entry;
  if (!registry.FindEntry(GString("Proof"), entry))
    return "<none>";
  return Utf8(entry.PDFSettings);
}

// A registry made after the file's last write has stopped being too recent to prove anything reads nothing.
bool ReadsSettle() {
  return WaitUntil(
      [] {
        ProofSettings();
        const u32 before = GPPRegistry::GetReadCountForTesting();
        ProofSettings();
        return GPPRegistry::GetReadCountForTesting() == before;
      },
      milliseconds(5000));
}

// One pass makes a registry per lookup: the file is read once while it stays as it was, and again as soon as the
// Printer Processor changed it, however it did (in place with the same size, replaced by a rename, removed).
TEST_F(GPPRegistryTest, ReadsTheFileOnlyWhenItChanged) {
  WriteRegistry(RegistryText({{"S1", {{"ActorName", "Proof"}, {"PDFSettings", "one"}}}}));
  ASSERT_TRUE(ReadsSettle());
  const u32 reads = GPPRegistry::GetReadCountForTesting();
  for (int lookup = 0; lookup < 100; ++lookup)
    ASSERT_EQ(ProofSettings(), "one");
  EXPECT_EQ(GPPRegistry::GetReadCountForTesting(), reads) << "an unchanged file is not read again";

  WriteRegistry(RegistryText({{"S1", {{"ActorName", "Proof"}, {"PDFSettings", "two"}}}}));
  EXPECT_EQ(ProofSettings(), "two") << "rewritten in place, same size";
  ASSERT_TRUE(ReadsSettle());

  const std::string replacement = mFolder + "/replacement";
  std::ofstream(replacement, std::ios::binary)
      << RegistryText({{"S1", {{"ActorName", "Proof"}, {"PDFSettings", "six"}}}});
  std::filesystem::rename(replacement, mFile);
  EXPECT_EQ(ProofSettings(), "six") << "replaced by a rename";
  ASSERT_TRUE(ReadsSettle());

  std::filesystem::remove(mFile);
  EXPECT_EQ(ProofSettings(), "<none>") << "removed";
}

// A registry of another HOME is another file, whatever the first one's stamp says.
TEST_F(GPPRegistryTest, AnotherFolderIsAnotherRegistry) {
  WriteRegistry(RegistryText({{"S1", {{"ActorName", "Proof"}, {"PDFSettings", "here"}}}}));
  ASSERT_TRUE(ReadsSettle());
  GFileSystem::SetSpecialFolder(kUserVorlundPrefsFolder, GPathName((mRoot + "/Elsewhere").c_str()));
  EXPECT_EQ(ProofSettings(), "<none>");
}

}  // namespace
