// Tests of the framework's language list: installing, saving and the locked file.
#include "core/GLanguageList.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GFileInStream.h"
#include "localisation/GStringDumpFixture.h"
#include "platform/PMacFileSystem.h"

namespace {

using GLanguageListTest = GStringDumpFixture;

// Each call builds a new record: a POSIX path, the id "frFR", the name "French" and a fourth
// string read from the given UTF-8 bytes. The save test compares a saved field against this
// record's mNameJapaneseScript.
GLanguageList::Record French() {
  return {GPathName("/Library/Languages/French"), GString("frFR"), GString("French"),
          GString(GBuffer("\xE3\x83\x95\xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xB9\xE8\xAA\x9E"), GUTF8Encoding::GetInstance(),
                  true)};
}

// The list's path is empty. Installing the same list twice keeps it as the instance, and
// installing nullptr removes it. The test folder then holds only the fixture's Host.app, so
// removing a list without a path wrote no file.
TEST_F(GLanguageListTest, ListWithoutPathIsInstalledAndRemovedWithoutWritingAnything) {
  GLanguageList* list = new GLanguageList(GPathName());
  list->AddRecord(French());
  GLanguageList::SetInstance(list);
  EXPECT_EQ(GLanguageList::GetInstance(), list);
  GLanguageList::SetInstance(list);
  EXPECT_EQ(GLanguageList::GetInstance(), list);
  GLanguageList::SetInstance(nullptr);
  EXPECT_EQ(GLanguageList::GetInstance(), nullptr);
  EXPECT_EQ(Names(mFolder), std::vector<std::string>{"Host.app"});
}

// Removing the installed list saves it: a Unicode file with one dictionary block per record.
TEST_F(GLanguageListTest, RemovingTheListSavesOneBlockPerRecord) {
  const std::string path = mFolder + "/Languages.txt";
  GLanguageList* list = new GLanguageList(GPathName(path.c_str()));
  list->AddRecord(French());
  GLanguageList::Record german{GPathName("/Library/Languages/German"), GString("deDE"), GString("German"),
                               GString("Deutsch")};
  list->AddRecord(german);
  GLanguageList::SetInstance(list);
  GLanguageList::SetInstance(nullptr);

  // This is an ASSERT rather than an EXPECT: if the saved file does not begin with the FF FE mark,
  // the block reads below are not tried.
  ASSERT_EQ(ReadBytes(path).compare(0, 2, "\xFF\xFE"), 0);
  GFileInStream file{GPathName(path.c_str())};
  GBufferedInStreamDecorator buffered(&file, 4096);
  GBin2TextStream text(&buffered, nullptr);
  // One map is reused for every block. The first read must give exactly the four keys of the
  // French record. The second read gives the German record's id. A third read fails because only
  // two records were added.
  GHashMap<GBuffer, GString> block;
  ASSERT_TRUE(GDictText::Read(block, text));
  EXPECT_EQ(block.mCount, 4);
  // The saved path is the HFS form that GetHFSPath gives, not the POSIX text the record was built
  // from.
  EXPECT_EQ(Utf8(block.Get(GBuffer("PathName"))), Utf8(GPathName("/Library/Languages/French").GetHFSPath()));
  EXPECT_EQ(Utf8(block.Get(GBuffer("LanguageID"))), "frFR");
  EXPECT_EQ(Utf8(block.Get(GBuffer("LanguageNameRomanScript"))), "French");
  EXPECT_EQ(Utf8(block.Get(GBuffer("LanguageNameJapaneseScript"))), Utf8(French().mNameJapaneseScript));
  ASSERT_TRUE(GDictText::Read(block, text));
  EXPECT_EQ(Utf8(block.Get(GBuffer("LanguageID"))), "deDE");
  EXPECT_FALSE(GDictText::Read(block, text));
}

// The file is flagged user-immutable before Save and unflagged again before the check. The
// expectation is that Save returns normally and the bytes "old" remain.
TEST_F(GLanguageListTest, LockedFileIsNotWritten) {
  const std::string path = mFolder + "/Languages.txt";
  WriteBytes(path, "old");
  const GPathName file(path.c_str());
  PMacFileSystem::SetUserImmutable(file, true);
  GLanguageList list(file);
  list.AddRecord(French());
  list.Save();
  PMacFileSystem::SetUserImmutable(file, false);
  EXPECT_EQ(ReadBytes(path), "old");
}

}  // namespace
