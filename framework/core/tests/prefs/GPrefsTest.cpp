/*
 * Tests of the GPrefs registry, which holds at most one module per level. Reads are answered by
 * the highest level holding the key, while writes and removals reach only the named level, and
 * FlushAll goes from the highest level to the lowest. A section marked in "PrefSharing" is read
 * only from level -2, and in these tests a write to it at level -3 lands at level -2. ProbeModule
 * logs each Save and its own deletion into the fixture's mLog so tests can check their order.
 * TearDown terminates the registry so every test starts empty.
 */
#include "core/GPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GPrefMemoryModule.h"
#include "core/GUTF8Encoding.h"
#include "testing/RowName.h"

namespace {

// Converts to a UTF-8 std::string so EXPECT_EQ can compare it and print it.
std::string Text(const GString& inText) { return Utf8(inText); }

// A memory module that reports its flushes and its deletion, and can fail its flush.
class ProbeModule : public GPrefMemoryModule {
public:
  // ioLog must outlive the module, because the destructor writes to it.
  ProbeModule(const char* inName, std::vector<std::string>* ioLog) : mName(inName), mLog(ioLog) {}
  ~ProbeModule() override { mLog->push_back(std::string("delete ") + mName); }
  void Save() override {
    // The flush is logged before the failure check, so a failing flush still appears in the log.
    mLog->push_back(std::string("flush ") + mName);
    if (mFail)
      throw GSimpleException(40074);
    GPrefMemoryModule::Save();
  }
  const char* mName;
  std::vector<std::string>* mLog;
  bool mFail = false;
};

class GPrefsTest : public prefs_test::PrefsTest {
protected:
  void TearDown() override {
    // Terminate deletes the owned modules. The error a failing probe may throw is consumed here,
    // so it does not fail the test during teardown.
    GConsumeError("a module of the test may fail its flush on purpose", [] { GPrefs::Terminate(); });
  }
  // A module owned by the registry at inLevel.
  ProbeModule* Register(i32 inLevel, const char* inName) {
    ProbeModule* module = new ProbeModule(inName, &mLog);
    // true hands ownership to the registry, which deletes the module when it is replaced or on
    // Terminate.
    GPrefs::RegisterModule(inLevel, module, true);
    return module;
  }
  std::vector<std::string> mLog;
};

const GBuffer kSection("Sec");
const GBuffer kKey("Key");

TEST_F(GPrefsTest, ReadsTakeTheHighestLevelAndWritesOnlyTheirLevel) {
  ProbeModule* low = Register(-3, "low");
  ProbeModule* high = Register(5, "high");
  Register(0, "middle");
  low->SetValue(kSection, kKey, GString("low"));
  high->SetValue(kSection, kKey, GString("high"));
  // Level 5 outranks level -3, and the module at level 0 has no key, so the read is answered by
  // "high".
  EXPECT_EQ(Text(GPrefs::GetString(kSection, kKey)), "high");

  // Only the module at level -3 changes, and the value at level 5 is untouched.
  GPrefs::SetString(-3, kSection, kKey, GString("written"));
  EXPECT_EQ(Text(low->GetValue(kSection, kKey)), "written");
  EXPECT_EQ(Text(high->GetValue(kSection, kKey)), "high");

  GPrefs::FlushAll();
  // Flushes run from the highest level down, whatever the order of registration.
  EXPECT_EQ(mLog, (std::vector<std::string>{"flush high", "flush middle", "flush low"}));
}

TEST_F(GPrefsTest, ALevelWithoutAModuleReadsEmptyAndTakesNoWrites) {
  ProbeModule* module = Register(-3, "only");
  // Levels 7 and -10 have no module, so these writes and removals are dropped and the module at
  // level -3 stays clean.
  GPrefs::SetString(7, kSection, kKey, GString("nowhere"));
  GPrefs::SetString(-10, kSection, kKey, GString("nowhere"));
  GPrefs::RemoveKeyAtLevel(-10, kSection, kKey);
  GPrefs::RemoveSectionAtLevel(7, kSection);
  EXPECT_FALSE(module->HasKey(kSection, kKey));
  EXPECT_FALSE(module->IsDirty());
  EXPECT_FALSE(GPrefs::HasKeyAtLevel(-10, kSection, kKey));
  EXPECT_TRUE(GPrefs::GetValueAtLevel(-10, kSection, kKey).IsEmpty());
  GArray<GBuffer> sections;
  GPrefs::GetSectionsAtLevel(-10, sections);
  EXPECT_EQ(sections.mCount, 0);
}

TEST_F(GPrefsTest, RegisteringAtATakenLevelReplacesAndDeletesTheOwnedModule) {
  ProbeModule* first = Register(-3, "first");
  // The same module again only changes the owned flag; it stays alive.
  GPrefs::RegisterModule(-3, first, true);
  EXPECT_TRUE(mLog.empty());
  // Registering at a taken level deletes the owned module it replaces.
  Register(-3, "second");
  EXPECT_EQ(mLog, (std::vector<std::string>{"delete first"}));

  ProbeModule unowned("unowned", &mLog);
  // Replacing "second" with an unowned module deletes "second". Replacing the unowned one with
  // "third" leaves it alive, so the log does not grow.
  GPrefs::RegisterModule(-3, &unowned, false);
  GPrefs::RegisterModule(-3, new ProbeModule("third", &mLog), true);
  EXPECT_EQ(mLog, (std::vector<std::string>{"delete first", "delete second"}));
}

struct IntRow {
  const char* name;
  const char* text;
  i32 value;
};

class GPrefsIntTest : public GPrefsTest, public ::testing::WithParamInterface<IntRow> {};

// The text is read like atol and cut to 32 bits. In " 42abc" the blank is skipped and reading
// stops at the letters. 4294967338 is 2^32 + 42, so it cuts to 42. A number past the 64-bit range
// reads as the largest long, whose low 32 bits are all ones, giving -1.
TEST_P(GPrefsIntTest, ReadsAsAtolCutTo32Bits) {
  Register(-3, "module");
  GPrefs::SetString(-3, kSection, kKey, GString(GetParam().text));
  EXPECT_EQ(GPrefs::GetInt(kSection, kKey), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rows, GPrefsIntTest,
                         ::testing::Values(IntRow{"blank_digits_letters", " 42abc", 42},
                                           IntRow{"letters_only", "abc", 0}, IntRow{"negative", "-7", -7},
                                           IntRow{"empty", "", 0}, IntRow{"cut_to_32_bits", "4294967338", 42},
                                           IntRow{"beyond_64_bits", "99999999999999999999999", -1}),
                         testsupport::RowName());

TEST_F(GPrefsTest, TypedValuesUseTheirTextForms) {
  ProbeModule* module = Register(-3, "module");
  // Booleans are stored as "true" and "false", and integers as decimal text.
  GPrefs::SetBool(-3, kSection, kKey, true);
  EXPECT_EQ(Text(module->GetValue(kSection, kKey)), "true");
  EXPECT_TRUE(GPrefs::GetBool(kSection, kKey));
  GPrefs::SetBool(-3, kSection, kKey, false);
  EXPECT_EQ(Text(module->GetValue(kSection, kKey)), "false");
  GPrefs::SetInt(-3, kSection, kKey, -12345);
  EXPECT_EQ(Text(module->GetValue(kSection, kKey)), "-12345");

  GPrefs::SetString(-3, kSection, kKey, GString("True"));
  bool value = true;
  // Only the exact text "true" reads as true, so "True" sets value to false. A missing key reads
  // as false or 0.
  GPrefs::GetBool(kSection, kKey, value);
  EXPECT_FALSE(value);
  EXPECT_FALSE(GPrefs::GetBool(kSection, GBuffer("Missing")));
  EXPECT_EQ(GPrefs::GetInt(kSection, GBuffer("Missing")), 0);
}

TEST_F(GPrefsTest, SharedSectionsAreAnsweredAndWrittenAtTheSharedLevel) {
  ProbeModule* own = Register(-3, "own");
  ProbeModule* shared = Register(-2, "shared");
  // A key named after the section, set to "true" in "PrefSharing", marks that section as shared.
  own->SetValue(GBuffer("PrefSharing"), kSection, GString("true"));
  own->SetValue(GBuffer("PrefSharing"), GBuffer("PrefSharing"), GString("true"));
  own->SetValue(kSection, kKey, GString("own"));
  shared->SetValue(kSection, GBuffer("Other"), GString("shared"));

  EXPECT_TRUE(GPrefs::IsSectionShared(kSection));
  // Marking "PrefSharing" itself does not make it shared.
  EXPECT_FALSE(GPrefs::IsSectionShared(GBuffer("PrefSharing")));
  // A shared section is answered only from the shared level, so the value held at level -3 is
  // hidden.
  EXPECT_TRUE(GPrefs::GetString(kSection, kKey).IsEmpty());
  EXPECT_EQ(Text(GPrefs::GetString(kSection, GBuffer("Other"))), "shared");
  EXPECT_TRUE(GPrefs::HasKey(kSection, GBuffer("Other")));

  // The write at level -3 is redirected to the shared level, and the old value at level -3 stays.
  GPrefs::SetString(-3, kSection, kKey, GString("written"));
  EXPECT_EQ(Text(shared->GetValue(kSection, kKey)), "written");
  EXPECT_EQ(Text(own->GetValue(kSection, kKey)), "own");
  // Another level is not redirected.
  Register(4, "high");
  GPrefs::SetString(4, kSection, kKey, GString("high"));
  EXPECT_EQ(Text(GPrefs::GetValueAtLevel(4, kSection, kKey)), "high");

  // Unshared sections skip the shared level.
  shared->SetValue(GBuffer("Plain"), kKey, GString("hidden"));
  // Sections that are not shared skip level -2, so its value is not found.
  EXPECT_TRUE(GPrefs::GetString(GBuffer("Plain"), kKey).IsEmpty());
}

TEST_F(GPrefsTest, SharedSectionWithoutASharedModuleKeepsItsWrites) {
  ProbeModule* own = Register(-3, "own");
  own->SetValue(GBuffer("PrefSharing"), kSection, GString("true"));
  // With no module at the shared level, the write stays at level -3.
  GPrefs::SetString(-3, kSection, kKey, GString("kept"));
  EXPECT_EQ(Text(own->GetValue(kSection, kKey)), "kept");
}

TEST_F(GPrefsTest, TerminateCleansUpThenRethrowsAFailedFlush) {
  Register(5, "first");
  Register(0, "failing")->mFail = true;
  Register(-3, "last")->SetValue(kSection, kKey, GString("x"));
  // Flushing goes top down and stops at the failure, so "last" is never flushed. All modules are
  // still deleted, and then the error is rethrown.
  EXPECT_THROW(GPrefs::Terminate(), GSimpleException);
  EXPECT_EQ(mLog, (std::vector<std::string>{"flush first", "flush failing", "delete first", "delete failing",
                                            "delete last"}));
  // Once terminated, no module is left to answer.
  EXPECT_FALSE(GPrefs::HasKey(kSection, kKey));
  mLog.clear();
  // A second Terminate on the empty registry does nothing and throws nothing.
  GPrefs::Terminate();
  EXPECT_TRUE(mLog.empty());
}

}  // namespace
