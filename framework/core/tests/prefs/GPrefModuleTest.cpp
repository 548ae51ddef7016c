/*
 * Tests of the preference module: the text it writes in a sixteen-bit encoding (with a byte-order
 * mark) and in an eight-bit one, and how a memory module built from text keeps what was read
 * before the first problem. Further tests cover the dirty flag, saving and reloading, copying, and
 * nested transactions. Dump turns a module into one sorted string so each expectation is a single
 * comparison. Module order does not matter, because sections and keys are sorted through std::map
 * before joining. The transaction tests rely on a fixture that flushes a known baseline first.
 */
#include "core/GPrefModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PrefsTestSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GPrefMemoryModule.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "testing/RowName.h"

namespace {

using prefs_test::BufferOutStream;

// Converts to a UTF-8 std::string so EXPECT_EQ can compare it and print it on failure.
std::string Text(const GString& inText) { return Utf8(inText); }

// Every section as "name{key=value;...}" in name order; empty sections show as "name{}".
std::string Dump(GPrefModule& inModule) {
  GArray<GBuffer> sections;
  inModule.GetSections(sections);
  // Sections are collected by name, so the result does not depend on the order GetSections returns
  // them in.
  std::map<std::string, std::string> sorted;
  for (i32 index = 0; index < sections.mCount; ++index) {
    GPrefModule::Section pairs;
    inModule.GetSection(sections[index], pairs);
    std::map<std::string, std::string> keys;
    // Slots are walked up to mCapacity, not a count, because pairs sit in slots and only those
    // marked used hold a key. Keys are built from pointer and mLength, so their exact bytes are
    // kept.
    for (i32 slot = 0; slot < pairs.mCapacity; ++slot)
      if (pairs.IsUsed(slot))
        keys[std::string(pairs.KeyAt(slot).GetCString(), pairs.KeyAt(slot).mLength)] = Text(pairs.ValueAt(slot));
    std::string body;
    for (const auto& [key, value] : keys)
      body += key + "=" + value + ";";
    // A section with no used slots still gets an entry with an empty body, which is how a row like
    // "A{}" comes out.
    sorted[std::string(sections[index].GetCString(), sections[index].mLength)] = body;
  }
  std::string out;
  for (const auto& [name, body] : sorted)
    out += name + "{" + body + "}";
  return out;
}

class GPrefModuleTest : public prefs_test::PrefsTest {};

// One section with one pair and one section whose only key was removed.
void FillSavedStore(GPrefModule& ioModule) {
  ioModule.SetValue(GBuffer("S"), GBuffer("k"), GString("v"));
  ioModule.SetValue(GBuffer("Empty"), GBuffer("gone"), GString("x"));
  // Removing the only key leaves "Empty" as a section with no keys. kSavedText shows that the
  // writer leaves such a section out.
  ioModule.RemoveKey(GBuffer("Empty"), GBuffer("gone"));
}

// Every line ends in CR, a blank line follows #BEGINPREFS and each #ENDDICT, and section names,
// keys and values are all quoted.
const char kSavedText[] = "#BEGINPREFS\r\r\"S\"\r#BEGINDICT\r\"k\" \"v\"\r#ENDDICT\r\r#ENDPREFS\r";

TEST_F(GPrefModuleTest, UnicodeTextStartsWithTheMarkAndLeavesEmptySectionsOut) {
  GPrefMemoryModule module;
  FillSavedStore(module);
  BufferOutStream out;
  module.WriteText(out, GUnicodeEncoding::GetInstance());
  // The Unicode form is FF FE followed by each ASCII character of kSavedText as a byte and a zero
  // byte.
  EXPECT_EQ(out.mBytes, std::string("\xFF\xFE", 2) + prefs_test::UTF16LE(kSavedText));
}

TEST_F(GPrefModuleTest, EightBitTextHasNoMark) {
  GPrefMemoryModule module;
  FillSavedStore(module);
  BufferOutStream out;
  module.WriteText(out, GASCIIEncoding::GetInstance());
  EXPECT_EQ(out.mBytes, kSavedText);
}

TEST_F(GPrefModuleTest, StoreWithoutKeysIsTheTwoMarkers) {
  GPrefMemoryModule module;
  BufferOutStream out;
  module.WriteText(out, GASCIIEncoding::GetInstance());
  // With no sections only the two markers remain, with the blank line after #BEGINPREFS between
  // them.
  EXPECT_EQ(out.mBytes, "#BEGINPREFS\r\r#ENDPREFS\r");
}

TEST_F(GPrefModuleTest, WrittenTextReadsBackInBothEncodings) {
  // Each encoding gets a fresh module and its own round trip.
  for (GEncoding* encoding : {GUnicodeEncoding::GetInstance(), GASCIIEncoding::GetInstance()}) {
    GPrefMemoryModule module;
    // The value holds a space and double quotes, checking that they come back unchanged through
    // writing and reading.
    module.SetValue(GBuffer("One"), GBuffer("a"), GString("1 \"q\""));
    module.SetValue(GBuffer("Two"), GBuffer("b"), GString("2"));
    BufferOutStream out;
    module.WriteText(out, encoding);
    // The module is built from the written bytes, decoded with the same encoding that wrote them.
    GPrefMemoryModule back(GString(out.mBytes.data(), static_cast<i32>(out.mBytes.size()), encoding, true));
    EXPECT_EQ(Dump(back), "One{a=1 \"q\";}Two{b=2;}");
  }
}

// name becomes the test name through RowName, text is the input, and store is the expected Dump of
// what was kept.
struct ReaderRow {
  const char* name;
  std::string text;
  std::string store;
};

class GPrefReaderTest : public GPrefModuleTest, public ::testing::WithParamInterface<ReaderRow> {};

// A memory module made from text holds what the reader kept.
TEST_P(GPrefReaderTest, KeepsWhatWasReadBeforeAProblem) {
  const ReaderRow& row = GetParam();
  GPrefMemoryModule module(
      GString(row.text.data(), static_cast<i32>(row.text.size()), GASCIIEncoding::GetInstance(), true));
  EXPECT_EQ(Dump(module), row.store);
  // Filling the store while reading at construction does not count as a change.
  EXPECT_FALSE(module.IsDirty());
}

// In complete, a section name may share its line with #BEGINDICT. In failed_block, the key "c" has
// no value, so B is dropped and reading stops before C. In duplicate, the second "A" replaces the
// whole first one, so a and b are gone. Without #BEGINPREFS nothing is kept. A stray word ends
// reading after A. LF newlines and a missing #ENDPREFS still keep A. An empty block keeps its
// section with no keys.
INSTANTIATE_TEST_SUITE_P(
    Rows, GPrefReaderTest,
    ::testing::Values(
        ReaderRow{"complete",
                  "#BEGINPREFS\r\r\"A\"\r#BEGINDICT\r\"a\" \"1\"\r#ENDDICT\r\r\"B\" #BEGINDICT\r\"b\" \"2\"\r"
                  "#ENDDICT\r\r#ENDPREFS\r",
                  "A{a=1;}B{b=2;}"},
        ReaderRow{"failed_block_drops_its_section",
                  "#BEGINPREFS\r\"A\"\r#BEGINDICT\r\"a\" \"1\"\r#ENDDICT\r\"B\"\r#BEGINDICT\r\"b\" \"2\"\r\"c\"\r"
                  "#ENDDICT\r\"C\"\r#BEGINDICT\r\"x\" \"3\"\r#ENDDICT\r#ENDPREFS\r",
                  "A{a=1;}"},
        ReaderRow{"duplicate_section_replaces",
                  "#BEGINPREFS\r\"A\"\r#BEGINDICT\r\"a\" \"1\"\r\"b\" \"2\"\r#ENDDICT\r\"A\"\r#BEGINDICT\r"
                  "\"c\" \"3\"\r#ENDDICT\r#ENDPREFS\r",
                  "A{c=3;}"},
        ReaderRow{"must_begin_with_prefs_marker", "#BEGINDICT\r\"a\" \"1\"\r#ENDDICT\r", ""},
        ReaderRow{"stray_word_stops",
                  "#BEGINPREFS\r\"A\"\r#BEGINDICT\r\"a\" \"1\"\r#ENDDICT\rstray\r\"B\"\r#BEGINDICT\r"
                  "\"b\" \"2\"\r#ENDDICT\r#ENDPREFS\r",
                  "A{a=1;}"},
        ReaderRow{"no_end_marker", "#BEGINPREFS\n\"A\"\n#BEGINDICT\n\"a\" \"1\"\n#ENDDICT\n", "A{a=1;}"},
        ReaderRow{"empty_block_keeps_the_section", "#BEGINPREFS\r\"A\"\r#BEGINDICT\r#ENDDICT\r#ENDPREFS\r", "A{}"}),
    testsupport::RowName());

TEST_F(GPrefModuleTest, ChangesSetDirtyEvenWhenNothingChanges) {
  GPrefMemoryModule module;
  EXPECT_FALSE(module.IsDirty());
  // Removing a key that does not exist still marks the module dirty, and so does removing an
  // absent section below.
  module.RemoveKey(GBuffer("Missing"), GBuffer("k"));
  EXPECT_TRUE(module.IsDirty());
  module.Flush();
  EXPECT_FALSE(module.IsDirty());
  module.RemoveSection(GBuffer("Missing"));
  EXPECT_TRUE(module.IsDirty());
}

TEST_F(GPrefModuleTest, MemoryModuleSavesAndReloads) {
  GPrefMemoryModule module;
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("saved"));
  module.Flush();
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("unsaved"));
  module.SetValue(GBuffer("T"), GBuffer("k"), GString("unsaved"));
  // Reload returns to the state of the last Flush: k is "saved" again and section T is gone.
  module.Reload();
  EXPECT_EQ(Dump(module), "S{k=saved;}");
  EXPECT_FALSE(module.IsDirty());
  EXPECT_TRUE(module.HasKey(GBuffer("S"), GBuffer("k")));
  // Section names and keys are matched case-sensitively, so "s" and "K" are not found, and a
  // missing key reads as an empty value.
  EXPECT_FALSE(module.HasKey(GBuffer("s"), GBuffer("k")));
  EXPECT_TRUE(module.GetValue(GBuffer("S"), GBuffer("K")).IsEmpty());
}

TEST_F(GPrefModuleTest, CopyFromAddsAndReplacesButKeepsOthers) {
  GPrefMemoryModule source;
  source.SetValue(GBuffer("S"), GBuffer("a"), GString("new"));
  GPrefMemoryModule target;
  target.SetValue(GBuffer("S"), GBuffer("a"), GString("old"));
  target.SetValue(GBuffer("S"), GBuffer("b"), GString("kept"));
  // Keys present in both modules take the source value, while keys only in the target stay.
  target.CopyFrom(source);
  EXPECT_EQ(Dump(target), "S{a=new;b=kept;}");
}

class GPrefTransactionTest : public GPrefModuleTest {
protected:
  // The baseline is flushed, so each test starts with S{k=before;} and a clean dirty flag that
  // rollbacks must restore.
  void SetUp() override {
    mModule.SetValue(GBuffer("S"), GBuffer("k"), GString("before"));
    mModule.Flush();
  }
  GPrefMemoryModule mModule;
};

TEST_F(GPrefTransactionTest, InnerCommitKeepsTheWholeTransaction) {
  mModule.BeginTransaction();
  mModule.SetValue(GBuffer("S"), GBuffer("k"), GString("outer"));
  mModule.BeginTransaction();
  // Committing the inner level keeps the outer change, and the outer EndTransaction(false) that
  // follows does not undo it.
  mModule.EndTransaction(true);
  mModule.EndTransaction(false);
  EXPECT_EQ(Dump(mModule), "S{k=outer;}");
  EXPECT_TRUE(mModule.IsDirty());
}

TEST_F(GPrefTransactionTest, RollbackRestoresStoreAndDirtyFlag) {
  mModule.BeginTransaction();
  mModule.SetValue(GBuffer("S"), GBuffer("k"), GString("changed"));
  mModule.SetValue(GBuffer("New"), GBuffer("k"), GString("added"));
  // The rollback must undo all three steps: the changed value, the added section and the removed
  // section.
  mModule.RemoveSection(GBuffer("S"));
  mModule.EndTransaction(false);
  EXPECT_EQ(Dump(mModule), "S{k=before;}");
  // The dirty flag returns to what it was at BeginTransaction, and the depth returns to zero.
  EXPECT_FALSE(mModule.IsDirty());
  EXPECT_EQ(mModule.GetTransactionDepth(), 0u);
}

TEST_F(GPrefTransactionTest, KeepOnRollbackSurvivesAndLeavesTheStoreDirty) {
  mModule.BeginTransaction();
  mModule.SetValue(GBuffer("S"), GBuffer("k"), GString("dropped"));
  // This value outlives the rollback, so a change remains and the module stays dirty although the
  // other change is undone.
  mModule.SetValueKeepOnRollback(GBuffer("Kept"), GBuffer("k"), GString("kept"));
  mModule.EndTransaction(false);
  EXPECT_EQ(Dump(mModule), "Kept{k=kept;}S{k=before;}");
  EXPECT_TRUE(mModule.IsDirty());
}

TEST_F(GPrefTransactionTest, EndWithoutBeginDoesNothing) {
  // Ending with no open transaction leaves the depth at zero rather than below it.
  mModule.EndTransaction(false);
  EXPECT_EQ(mModule.GetTransactionDepth(), 0u);
  // A following transaction still rolls back when it ends.
  mModule.BeginTransaction();
  mModule.SetValue(GBuffer("S"), GBuffer("k"), GString("changed"));
  mModule.EndTransaction(false);
  EXPECT_EQ(Dump(mModule), "S{k=before;}");
}

}  // namespace
