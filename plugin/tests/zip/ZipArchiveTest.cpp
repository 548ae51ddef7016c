// Tests of Vorlund::ZipArchive on archives made at test time by Info-ZIP's zip and by the bundled minizip writer:
// names, iteration, extraction into folders and into memory, passwords, checksums, modes, the memory cap, and the
// refusal of names and links that lead out of the target folder.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include "plugin/GZipDiagnostics.h"
#include "plugin/ZipArchive.h"
#include "support/TestZip.h"
#include "testing/RowName.h"
#include "testing/TemporaryFolderTest.h"

namespace {

using namespace plugintest;
using Vorlund::ZipArchive;

constexpr char kPassword[] = "Sendric-pass";
constexpr char kWrongPassword[] = "Sendric-wrong";

QString Q(const std::string& inText) { return QString::fromStdString(inText); }

struct Report {
  int mLevel;
  QString mMessage;
  QString mOperation;
};

// A fresh folder with an archive "test.zip" and a target folder "out" in it; every diagnostic of the test is kept.
class ZipArchiveTest : public testsupport::TemporaryFolderTest {
protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    MakeFolder("out");
    GZipDiagnostics::RegisterSink(QStringLiteral("test"),
                                  [this](int inLevel, const QString& inMessage, const QString& inOperation) {
                                    mReports.push_back(Report{inLevel, inMessage, inOperation});
                                  });
  }

  void TearDown() override {
    GZipDiagnostics::RegisterSink(QStringLiteral("test"), GZipDiagnostics::Sink());
    TemporaryFolderTest::TearDown();
  }

  std::string Archive() const { return Native("test.zip"); }
  QString Target() const { return Q(Native("out")); }

  // Every item below inRelative, as relative paths ("a/b/" for a folder), sorted.
  std::vector<std::string> Tree(const std::string& inRelative) const {
    std::vector<std::string> items;
    const std::filesystem::path root = Native(inRelative);
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::end(it); ++it) {
      const std::string relative = std::filesystem::relative(it->path(), root).string();
      items.push_back(it->is_directory() && !it->is_symlink() ? relative + "/" : relative);
    }
    std::sort(items.begin(), items.end());
    return items;
  }

  bool Reported(const QString& inMessage, const QString& inOperation) const {
    return std::any_of(mReports.begin(), mReports.end(), [&](const Report& inReport) {
      return inReport.mLevel == GZipDiagnostics::kLevel && inReport.mMessage == inMessage &&
             inReport.mOperation == inOperation;
    });
  }

  std::vector<Report> mReports;
};

TEST_F(ZipArchiveTest, ArchiveThatCannotBeOpenedHasNoEntries) {
  WriteFile("not.zip", "PK this is not an archive at all, only text that starts like one");
  for (const std::string& path : {Native("missing.zip"), Native("not.zip")}) {
    ZipArchive archive(Q(path));
    EXPECT_EQ(archive.StartIterate(), 0) << path;
    EXPECT_TRUE(archive.AtEnd()) << path;
    EXPECT_FALSE(archive.Next()) << path;
    EXPECT_FALSE(archive.ExtractCurrent(Target(), QString(), 0)) << path;
    EXPECT_TRUE(Reported("Can't open zip archive: " + Q(path), "OpenArchive")) << path;
  }
  EXPECT_EQ(Tree("out"), std::vector<std::string>());
}

TEST_F(ZipArchiveTest, IteratesTheEntriesInArchiveOrder) {
  WriteZip(Archive(), {{"one.txt", "1"}, {"two/", ""}, {"two/three.txt", "3"}});
  ZipArchive archive(Q(Archive()));
  EXPECT_EQ(archive.GetLastError(), "No last error, the user should not get this message.");
  ASSERT_EQ(archive.StartIterate(), 3);
  std::vector<QString> names;
  for (bool more = true; more; more = archive.Next()) {
    ASSERT_FALSE(archive.AtEnd());
    names.push_back(archive.CurrentName());
  }
  EXPECT_TRUE(archive.AtEnd());
  EXPECT_EQ(names, (std::vector<QString>{"one.txt", "two/", "two/three.txt"}));
  // A second walk starts again at the first entry.
  ASSERT_EQ(archive.StartIterate(), 3);
  EXPECT_EQ(archive.CurrentName(), "one.txt");
  EXPECT_TRUE(mReports.empty());
}

// The declared count is only the archive's claim: however many entries it declares, the walk ends at the first
// one it cannot reach, with one report. (A count of 2^40 once took some two billion failing steps, each with its
// report, before the walk gave up.)
struct CountRow {
  const char* name;
  quint64 mDeclared;
  int mStart;  // what StartIterate gives
};

const CountRow kCountRows[] = {
    {"MoreThanHeld", 1000, 1000},
    {"SixteenBitMaximum", 0xFFFF, 0xFFFF},
    {"MillionInZip64", 1000000, 1000000},
    {"TwoToTheFortyInZip64", quint64(1) << 40, INT_MAX},
};

class ZipArchiveCounts : public ZipArchiveTest, public ::testing::WithParamInterface<CountRow> {};

TEST_P(ZipArchiveCounts, WalkEndsAtTheFirstEntryItCannotReach) {
  WriteZip(Archive(), {{"one.txt", "1"}, {"two.txt", "2"}});
  DeclareEntryCount(Archive(), GetParam().mDeclared);
  ZipArchive archive(Q(Archive()));
  EXPECT_EQ(archive.StartIterate(), GetParam().mStart);
  std::vector<std::string> names;
  // Bounded, so that a walk that does not end fails here instead of running for hours.
  for (int step = 0; !archive.AtEnd() && step < 10; archive.Next(), ++step)
    names.push_back(archive.CurrentName().toStdString());
  EXPECT_TRUE(archive.AtEnd());
  EXPECT_EQ(names, (std::vector<std::string>{"one.txt", "two.txt"}));
  EXPECT_FALSE(archive.Next());
  ASSERT_EQ(mReports.size(), 1u);
  EXPECT_EQ(mReports[0].mOperation, "Next");
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchiveCounts, ::testing::ValuesIn(kCountRows), testsupport::RowName());

// An entry that the walk could reach only through the end record (the entry before it claiming a comment that
// covers the record) lies outside the central directory: the walk ends before it, and before the entry whose
// header runs over the directory's end.
// An entry planted past the central directory's end is never reached, also when a zip64 locator that the library
// does not follow (an archive of two disks) names a directory as long as the archive.
struct PastDirectoryRow {
  const char* name;
  bool mLocatorOfAnotherDisk;
};

const PastDirectoryRow kPastDirectoryRows[] = {
    {"EndRecordOnly", false},
    {"LocatorOfAnotherDiskIsNotFollowed", true},
};

class ZipArchivePastDirectory : public ZipArchiveTest, public ::testing::WithParamInterface<PastDirectoryRow> {};

TEST_P(ZipArchivePastDirectory, WalkNeverGoesPastTheCentralDirectory) {
  WriteZip(Archive(), {{"one.txt", "1"}, {"two.txt", "2"}});
  AddEntryPastDirectory(Archive(), "bad.txt");
  if (GetParam().mLocatorOfAnotherDisk)
    AddLocatorOfAnotherDisk(Archive());
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 3);
  std::vector<std::string> names;
  for (int step = 0; !archive.AtEnd() && step < 10; archive.Next(), ++step)
    names.push_back(archive.CurrentName().toStdString());
  EXPECT_EQ(names, std::vector<std::string>{"one.txt"});
  ASSERT_EQ(mReports.size(), 1u);
  EXPECT_EQ(mReports[0].mMessage, "The central directory of " + Q(Archive()) + " ends before its entry 2 of 3");
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchivePastDirectory, ::testing::ValuesIn(kPastDirectoryRows),
                         testsupport::RowName());

// Hostile archives that Python's zipfile writes and the fixture script then damages (support/zipfixtures.py): the
// walk goes through the central directory that the library read and never past it, whatever other records in the
// archive claim, such as a zip64 locator and end record planted past the directory while the archive's last four
// bytes are a locator's signature that the library stops at. An archive whose end record the library takes from
// another place than other readers (a zip64 record that no end record follows, one planted in the comment, a plain
// record that a locator precedes, a further end record after it) is not walked at all.
struct HostileRow {
  const char* name;
  const char* mFile;
  std::vector<std::string> mNames;  // what the walk yields
};

const HostileRow kHostileRows[] = {
    {"LocatorCutAtTheEnd", "locator-cut-at-the-end.zip", {"one.txt"}},
    {"LocatorOfTwoDisks", "locator-of-two-disks.zip", {"one.txt"}},
    {"PlantedPastTheDirectory", "planted-past-the-directory.zip", {"one.txt"}},
    {"Zip64DeclaresMore", "zip64-declares-more.zip", {"one.txt", "two.txt"}},
    {"Prefixed", "prefixed.zip", {"one.txt", "two.txt"}},
    {"FakeEndRecordInComment", "fake-end-record-in-comment.zip", {}},
    {"LocatorInComment", "locator-in-comment.zip", {}},
    {"Zip64FakeEndInComment", "zip64-fake-end-in-comment.zip", {}},
    {"LocatorBeforeEndCutAtTheEnd", "locator-before-end-cut-at-the-end.zip", {}},
};

class ZipArchiveHostile : public ZipArchiveTest, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(ZipArchiveHostile, WalkStaysInTheDirectoryTheLibraryRead) {
  ASSERT_TRUE(RunZipFixtures({"hostile", Native("hostile")}));
  ZipArchive archive(Q(Native(std::string("hostile/") + GetParam().mFile)));
  archive.StartIterate();
  std::vector<std::string> names;
  for (int step = 0; !archive.AtEnd() && step < 10; archive.Next(), ++step)
    names.push_back(archive.CurrentName().toStdString());
  EXPECT_TRUE(archive.AtEnd());
  EXPECT_EQ(names, GetParam().mNames);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchiveHostile, ::testing::ValuesIn(kHostileRows), testsupport::RowName());

// Archives that Python's zipfile writes and that zipfile, Info-ZIP and the library all read alike, though bytes in
// them look like a record the walk refuses elsewhere (a zip64 locator's signature in a comment, which the readers
// follow to no zip64 end record): each is walked whole, as those readers list it.
struct LegalRow {
  const char* name;
  const char* mFile;
  std::vector<std::string> mNames;
};

const LegalRow kLegalRows[] = {
    {"EntryCommentBeginsWithLocator", "entry-comment-begins-with-locator.zip", {"one.txt"}},
    {"ArchiveCommentBeginsWithLocator", "archive-comment-begins-with-locator.zip", {"one.txt"}},
};

class ZipArchiveLegal : public ZipArchiveTest, public ::testing::WithParamInterface<LegalRow> {};

TEST_P(ZipArchiveLegal, IsWalkedWholeAsOtherReadersList) {
  ASSERT_TRUE(RunZipFixtures({"legal", Native("legal")}));
  const std::string path = Native(std::string("legal/") + GetParam().mFile);
  ASSERT_EQ(RunProgram({"unzip", "-tqq", path}), 0) << "Info-ZIP reads the archive";
  const auto listed = ListWithPython({path}, Native("listed.json"));
  ASSERT_EQ(listed.count(path), 1u) << "zipfile reads the archive";
  std::vector<std::string> zipfileNames;
  for (const ListedEntry& entry : listed.at(path))
    zipfileNames.push_back(entry.mName);
  EXPECT_EQ(zipfileNames, GetParam().mNames);

  ZipArchive archive(Q(path));
  ASSERT_EQ(archive.StartIterate(), static_cast<int>(GetParam().mNames.size()));
  EXPECT_EQ(archive.ExtractCurrentToMemory(QString()), QByteArray("1"));
  std::vector<std::string> names;
  for (int step = 0; !archive.AtEnd() && step < 10; archive.Next(), ++step)
    names.push_back(archive.CurrentName().toStdString());
  EXPECT_EQ(names, GetParam().mNames);
  EXPECT_TRUE(mReports.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchiveLegal, ::testing::ValuesIn(kLegalRows), testsupport::RowName());

// An archive of more entries than its end record can count, with the zip64 end records of a writer other than the
// library's (zipfile's archive of 65537 entries, made when the tests are built), is walked whole.
TEST_F(ZipArchiveTest, Zip64ArchiveOfAnotherWriterIsWalkedWhole) {
  ZipArchive archive(Q(PLUGIN_ZIP64_FIXTURE));
  ASSERT_EQ(archive.StartIterate(), 65537);
  int walked = 0;
  QString last;
  for (; !archive.AtEnd() && walked <= 65537; archive.Next(), ++walked)
    last = archive.CurrentName();
  EXPECT_EQ(walked, 65537);
  EXPECT_EQ(last, "65536");
  EXPECT_TRUE(mReports.empty());
}

// The archives the fuzz targets start from, the hostile and the legal ones above and those of the folders in
// SENDRIC_ZIP_CORPORA (':' between them, for a corpus a fuzzing run grew), held against Python's zipfile: for
// every archive zipfile reads, each entry the walk yields is one that zipfile lists. The walk may refuse more, never
// show more.
TEST_F(ZipArchiveTest, WalkShowsNoEntryThatPythonsZipfileDoesNotList) {
  ASSERT_TRUE(RunZipFixtures({"hostile", Native("hostile")}));
  ASSERT_TRUE(RunZipFixtures({"legal", Native("legal")}));
  std::vector<std::string> folders = {Native("hostile"), Native("legal"), std::string(PLUGIN_FUZZ_CORPUS) + "/Zip",
                                      std::string(PLUGIN_FUZZ_CORPUS) + "/Package"};
  if (const char* more = std::getenv("SENDRIC_ZIP_CORPORA")) {
    for (const QString& folder : QString::fromLocal8Bit(more).split(QLatin1Char(':'), Qt::SkipEmptyParts))
      folders.push_back(folder.toStdString());
  }
  std::vector<std::string> archives;
  for (const std::string& folder : folders) {
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
      if (item.is_regular_file())
        archives.push_back(item.path().string());
    }
  }
  const auto listed = ListWithPython(archives, Native("listed.json"));
  int compared = 0;
  for (const auto& [path, entries] : listed) {
    std::set<QString> names;
    for (const ListedEntry& entry : entries)
      names.insert(
          ZipArchive::DecodeName(QByteArray::fromStdString(entry.mName), QByteArray::fromStdString(entry.mExtra)));
    ZipArchive archive(Q(path));
    archive.StartIterate();
    // Bounded by the most headers the archive can hold, so that a walk that does not end fails here.
    const auto most = std::filesystem::file_size(path) / 46 + 1;
    for (std::uintmax_t step = 0; !archive.AtEnd(); archive.Next()) {
      ASSERT_LE(++step, most) << path;
      if (archive.CurrentName().isNull())
        continue;
      EXPECT_EQ(names.count(archive.CurrentName()), 1u)
          << path << ": the walk yields " << archive.CurrentName().toStdString() << ", which zipfile does not list";
      ++compared;
    }
  }
  std::cout << "compared " << compared << " entries of " << listed.size() << " archives that zipfile reads, of "
            << archives.size() << "\n";
  EXPECT_GE(listed.size(), 20u) << "zipfile reads most of the archives";
  EXPECT_GT(compared, 0);
}

// How an entry's name is decoded: raw bytes as UTF-8 when they are valid, else as Mac OS Roman; a name block in
// the extra field wins; control and replacement characters become '_'; the result is decomposed.
struct NameRow {
  const char* name;
  std::string mRawName;
  std::string mExtra;
  QString mExpected;
};

const NameRow kNameRows[] = {
    {"PlainAscii", "plain.txt", "", "plain.txt"},
    {"Utf8IsDecomposed", "caf\xC3\xA9.txt", "", QString::fromUtf8("cafe\xCC\x81.txt")},
    {"InvalidByteIsMacRoman", "\x8A", "", QString::fromUtf8("a\xCC\x88")},
    {"CutOffSequenceIsMacRoman", "a\xC3", "", QString::fromUtf8("a\xE2\x88\x9A")},
    {"TabBecomesUnderscore", "x\ty", "", "x_y"},
    {"ReplacementCharacterBecomesUnderscore", "x\xEF\xBF\xBDy", "", "x_y"},
    {"DeleteBecomesUnderscore", "x\x7Fy", "", "x_y"},
    // U+008E: a Mac OS Roman letter read as Latin-1; U+00A0 is no control character.
    {"C1ControlsBecomeUnderscores", "\xC2\x80mac\xC2\x8E.txt\xC2\x9F\xC2\xA0", "",
     QString::fromUtf8("_mac_.txt_\xC2\xA0")},
    {"NameBlockWins", "raw.txt",
     NameBlock("Bl\xC3\xB6"
               "ck.txt"),
     QString::fromUtf8("Blo\xCC\x88"
                       "ck.txt")},
    {"NameBlockAfterAnotherBlock", "raw.txt", ExtraBlock(0x5455, 5, "\x01\x02\x03\x04\x05") + NameBlock("b.txt"),
     "b.txt"},
    {"NameBlockWithoutMarkIsIgnored", "raw.txt", ExtraBlock(0xD3D7, 5, "b.txt"), "raw.txt"},
    {"NameBlockOfHugeLengthIsIgnored", "raw.txt",
     ExtraBlock(0xD3D7, -1,
                "\xEF\xBB\xBF"
                "b.txt"),
     "raw.txt"},
    {"NameBlockLongerThanTheFieldIsIgnored", "raw.txt",
     ExtraBlock(0xD3D7, 9,
                "\xEF\xBB\xBF"
                "b.txt"),
     "raw.txt"},
    {"EmptyNameBlockIsIgnored", "raw.txt", NameBlock(""), "raw.txt"},
};

class ZipArchiveNames : public ZipArchiveTest, public ::testing::WithParamInterface<NameRow> {};

TEST_P(ZipArchiveNames, DecodesAndSanitisesTheName) {
  const NameRow& row = GetParam();
  ZipEntry entry{row.mRawName, "data"};
  entry.mExtra = row.mExtra;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  EXPECT_EQ(archive.CurrentName(), row.mExpected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchiveNames, ::testing::ValuesIn(kNameRows), testsupport::RowName());

TEST(ZipArchiveNameBlocks, StopsAtTheEndOrAtABlockThatDoesNotFit) {
  QString name;
  EXPECT_FALSE(ZipArchive::ParseNameBlocks(nullptr, 0, name));
  const std::string truncatedHeader = "\xD3\xD7\x00";
  EXPECT_FALSE(ZipArchive::ParseNameBlocks(truncatedHeader.data(), static_cast<qint64>(truncatedHeader.size()), name));
  const std::string good = NameBlock("n.txt");
  ASSERT_TRUE(ZipArchive::ParseNameBlocks(good.data(), static_cast<qint64>(good.size()), name));
  EXPECT_EQ(name, "n.txt");
  EXPECT_FALSE(ZipArchive::ParseNameBlocks(good.data(), static_cast<qint64>(good.size()) - 1, name));
}

// Where an entry lands below the target folder, or that it is refused: '\' separates folders, a trailing '/'
// makes a folder, "." and ".." are resolved, and nothing may leave the target folder or be the folder itself.
struct PlaceRow {
  const char* name;
  std::string mEntryName;
  bool mExtracts;
  std::vector<std::string> mTree;  // what the target folder then holds
};

const PlaceRow kPlaceRows[] = {
    {"BackslashSeparatesFolders", "a\\b\\c.txt", true, {"a/", "a/b/", "a/b/c.txt"}},
    {"TrailingSlashMakesOnlyTheFolder", "dir/", true, {"dir/"}},
    {"DotDotInsideIsResolved", "a/../b", true, {"b"}},
    {"LeadingDotDotIsRefused", "../x", false, {}},
    {"DotDotThatEscapesIsRefused", "a/../../x", false, {}},
    {"BackslashDotDotIsRefused", "..\\x", false, {}},
    {"TheTargetItselfIsRefused", "a/../", false, {}},
    {"OverlongSlashIsNoSeparator", "..\xC0\xAF..\xC0\xAFx", true, {"..\xC2\xBF\xC3\x98..\xC2\xBF\xC3\x98x"}},
};

class ZipArchivePlaces : public ZipArchiveTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(ZipArchivePlaces, WritesOnlyBelowTheTarget) {
  const PlaceRow& row = GetParam();
  MakeFolder("out/inner");
  WriteZip(Archive(), {{row.mEntryName, "payload"}});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  // The target is a folder below the test's folder, so that an escape would show beside it.
  const QString target = Q(Native("out/inner"));
  EXPECT_EQ(archive.ExtractCurrent(target, QString(), 0), row.mExtracts);
  EXPECT_EQ(Tree("out/inner"), row.mTree);
  std::vector<std::string> outside = Tree("");
  outside.erase(std::remove_if(outside.begin(), outside.end(),
                               [](const std::string& inItem) { return inItem.rfind("out/inner/", 0) == 0; }),
                outside.end());
  EXPECT_EQ(outside, (std::vector<std::string>{"out/", "test.zip"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchivePlaces, ::testing::ValuesIn(kPlaceRows), testsupport::RowName());

TEST_F(ZipArchiveTest, AbsoluteNameIsRefused) {
  const std::string absolute = Native("elsewhere/x");
  WriteZip(Archive(), {{absolute, "payload"}});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  EXPECT_FALSE(archive.ExtractCurrent(Target(), QString(), 0));
  EXPECT_FALSE(Exists("elsewhere"));
  EXPECT_EQ(Tree("out"), std::vector<std::string>());
}

TEST_F(ZipArchiveTest, LinkPlantedInTheTargetIsNeverFollowed) {
  MakeFolder("victim");
  WriteFile("victim/file.txt", "keep");
  MakeLink("out/sub", Native("victim"));
  MakeLink("out/file.txt", Native("victim/file.txt"));
  WriteZip(Archive(), {{"sub/new.txt", "attack"}, {"file.txt", "attack"}, {"sub/", ""}});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 3);
  for (bool more = true; more; more = archive.Next())
    EXPECT_FALSE(archive.ExtractCurrent(Target(), QString(), 0)) << archive.CurrentName().toStdString();
  EXPECT_EQ(Tree("victim"), std::vector<std::string>{"file.txt"});
  EXPECT_EQ(ReadFile("victim/file.txt"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(Native("out/sub")));
  EXPECT_TRUE(std::filesystem::is_symlink(Native("out/file.txt")));
}

TEST_F(ZipArchiveTest, PlainFileInTheWayIsReplaced) {
  WriteFile("out/file.txt", "old and longer than the new data");
  WriteZip(Archive(), {{"file.txt", "new"}});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  EXPECT_TRUE(archive.ExtractCurrent(Target(), QString(), 0));
  EXPECT_EQ(ReadFile("out/file.txt"), "new");
}

// Passwords on archives of the minizip writer, whose encryption headers are fixed: the check byte from the
// checksum, or from the time when a data descriptor follows; stored and deflated.
struct PasswordRow {
  const char* name;
  bool mDeflate;
  bool mDataDescriptor;
};

const PasswordRow kPasswordRows[] = {
    {"StoredCheckedByChecksum", false, false},
    {"DeflatedCheckedByChecksum", true, false},
    {"StoredCheckedByTime", false, true},
    {"DeflatedCheckedByTime", true, true},
};

class ZipArchivePasswords : public ZipArchiveTest, public ::testing::WithParamInterface<PasswordRow> {};

TEST_P(ZipArchivePasswords, OnlyTheRightPasswordOpensTheEntry) {
  const PasswordRow& row = GetParam();
  const std::string data(10000, 'p');
  ZipEntry entry{"secret.txt", data, row.mDeflate, kPassword, row.mDataDescriptor};
  WriteZip(Archive(), {entry});
  ASSERT_EQ(RunProgram({"unzip", "-P", kPassword, "-t", Archive()}), 0) << "Info-ZIP refuses the fixture";

  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  // A wrong password and a missing one fail at open: no file is made, the data is never read.
  for (const QString& password : {QString(kWrongPassword), QString()}) {
    EXPECT_FALSE(archive.ExtractCurrent(Target(), password, 0));
    EXPECT_EQ(archive.GetLastError(),
              "Can't read file secret.txt from " + Q(Archive()) + ". " + Q(Archive()) + " is probably corrupt.");
    EXPECT_EQ(Tree("out"), std::vector<std::string>());
    bool whole = true;
    EXPECT_TRUE(archive.ExtractCurrentToMemory(password, &whole).isNull());
    EXPECT_FALSE(whole);
  }
  EXPECT_TRUE(Reported("Error with zipfile in unzOpenCurrentFilePassword", "ExtractCurrentToMemory"));

  EXPECT_TRUE(archive.ExtractCurrent(Target(), kPassword, 0));
  EXPECT_EQ(ReadFile("out/secret.txt"), data);
  bool whole = false;
  EXPECT_EQ(archive.ExtractCurrentToMemory(kPassword, &whole).toStdString(), data);
  EXPECT_TRUE(whole);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchivePasswords, ::testing::ValuesIn(kPasswordRows), testsupport::RowName());

TEST_F(ZipArchiveTest, ReadsWhatInfoZipEncrypted) {
  // A text that zip deflates and random bytes that it stores.
  const std::string text(20000, 't');
  std::string noise;
  for (int i = 0; i < 5000; ++i)
    noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
  WriteFile("in/text.txt", text);
  WriteFile("in/noise.bin", noise);
  ASSERT_EQ(RunProgram({"zip", "-q", "-P", kPassword, Archive(), "text.txt", "noise.bin"}, Native("in")), 0);

  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 2);
  for (bool more = true; more; more = archive.Next()) {
    const std::string name = archive.CurrentName().toStdString();
    const std::string expected = name == "text.txt" ? text : noise;
    bool whole = false;
    EXPECT_EQ(archive.ExtractCurrentToMemory(kPassword, &whole).toStdString(), expected) << name;
    EXPECT_TRUE(whole) << name;
    EXPECT_TRUE(archive.ExtractCurrent(Target(), kPassword, 0)) << name;
    EXPECT_EQ(ReadFile("out/" + name), expected) << name;
    // Info-ZIP's encryption header is random: a wrong password is refused at open, or in one case in 256 by the
    // data that it then garbles; either way nothing usable comes out.
    whole = true;
    archive.ExtractCurrentToMemory(kWrongPassword, &whole);
    EXPECT_FALSE(whole) << name;
    EXPECT_FALSE(archive.ExtractCurrent(Q(Native("wrong")), kWrongPassword, 0)) << name;
  }
}

TEST_F(ZipArchiveTest, EntryWithoutEncryptionNeedsNoPassword) {
  WriteZip(Archive(), {{"open.txt", "open"}});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  for (const QString& password : {QString(), QString(kPassword)}) {
    bool whole = false;
    EXPECT_EQ(archive.ExtractCurrentToMemory(password, &whole), "open");
    EXPECT_TRUE(whole);
  }
}

TEST_F(ZipArchiveTest, ChecksumMismatchFailsAndKeepsTheWrittenFile) {
  ZipEntry entry{"bad.txt", "stored data", false};
  entry.mBadChecksum = true;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  EXPECT_FALSE(archive.ExtractCurrent(Target(), QString(), 0));
  EXPECT_EQ(archive.GetLastError(), "Can't close current file bad.txt.");
  EXPECT_EQ(ReadFile("out/bad.txt"), "stored data");
  bool whole = true;
  EXPECT_EQ(archive.ExtractCurrentToMemory(QString(), &whole), "stored data");
  EXPECT_FALSE(whole);
  EXPECT_TRUE(Reported("Error with zipfile in unzCloseCurrentFile", "ExtractCurrentToMemory"));
}

TEST_F(ZipArchiveTest, FlippedByteNeverGivesWholeData) {
  for (bool deflate : {false, true}) {
    ZipEntry entry{"flipped.txt", std::string(3000, 'f'), deflate, kPassword};
    entry.mFlipByte = true;
    WriteZip(Archive(), {entry});
    ZipArchive archive(Q(Archive()));
    ASSERT_EQ(archive.StartIterate(), 1);
    bool whole = true;
    archive.ExtractCurrentToMemory(kPassword, &whole);
    EXPECT_FALSE(whole) << deflate;
    EXPECT_FALSE(archive.ExtractCurrent(Target(), kPassword, 0)) << deflate;
  }
}

TEST_F(ZipArchiveTest, DataThatEndsBeforeItsDeclaredSizeIsNeverWhole) {
  // A deflated stream that ends early: the library tests the checksum only once the declared size is read, so
  // such data would pass unchecked.
  ZipEntry entry{"short.txt", "short data", true, kPassword};
  entry.mDeclaredSize = entry.mData.size() + 10;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  bool whole = true;
  EXPECT_EQ(archive.ExtractCurrentToMemory(kPassword, &whole), "short data");
  EXPECT_FALSE(whole);
  EXPECT_TRUE(Reported("Error with zipfile in unzCloseCurrentFile", "ExtractCurrentToMemory"));
  EXPECT_FALSE(archive.ExtractCurrent(Target(), kPassword, 0));
  EXPECT_EQ(archive.GetLastError(), "Can't read from " + Q(Archive()));
  EXPECT_EQ(Tree("out"), std::vector<std::string>());
}

TEST_F(ZipArchiveTest, EntryDeclaredLargerThanTheCapIsNotReadIntoMemory) {
  ZipEntry entry{"huge.bin", "small in truth", false};
  entry.mDeclaredSize = ZipArchive::kMaxMemoryEntrySize + 1;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  bool whole = true;
  EXPECT_TRUE(archive.ExtractCurrentToMemory(QString(), &whole).isNull());
  EXPECT_FALSE(whole);
  EXPECT_TRUE(Reported("The entry huge.bin is larger than 67108864 bytes", "ExtractCurrentToMemory"));
}

// The permissions a file entry gets: what a new file has (0644 under the mask 022) with the entry's mode added,
// owner, group and other execute when it has none, never group or other write.
struct ModeRow {
  const char* name;
  quint32 mMode;
  quint32 mExtraModeBits;
  mode_t mExpected;
};

const ModeRow kModeRows[] = {
    {"NoModeAddsExecute", 0, 0, 0755},
    {"OwnerReadWriteAddsNothing", 0100600, 0, 0644},
    {"ExecutableMode", 0100750, 0, 0754},
    {"GroupAndOtherWriteAreNeverAdded", 0100666, 0, 0644},
    {"ExtraBitsAreAdded", 0100600, 0100 << 16, 0744},
    {"ExtraWriteIsNeverAdded", 0100600, 0022 << 16, 0644},
};

class ZipArchiveModes : public ZipArchiveTest, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(ZipArchiveModes, AddsTheEntrysMode) {
  const ModeRow& row = GetParam();
  ZipEntry entry{"file.txt", "data"};
  entry.mMode = row.mMode;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  ASSERT_TRUE(archive.ExtractCurrent(Target(), QString(), row.mExtraModeBits));
  EXPECT_EQ(ModeOf("out/file.txt"), row.mExpected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ZipArchiveModes, ::testing::ValuesIn(kModeRows), testsupport::RowName());

TEST(ZipArchiveModeTable, MapsEveryModeBit) {
  EXPECT_EQ(ZipArchive::ModeToPermissions(0, 0), QFile::Permissions(0x1011));
  EXPECT_EQ(ZipArchive::ModeToPermissions(0777u << 16, 0), QFile::Permissions(0x7077));
  EXPECT_EQ(ZipArchive::ModeToPermissions(0400u << 16, 0001u << 16), QFile::Permissions(0x4001));
  EXPECT_EQ(ZipArchive::ModeToPermissions(0, 0004u << 16), QFile::Permissions(0x1015));
}

TEST_F(ZipArchiveTest, FolderAttributeMakesAFolder) {
  ZipEntry entry{"folder", ""};
  entry.mMode = 040700;
  entry.mAttributes = 0x10;
  WriteZip(Archive(), {entry});
  ZipArchive archive(Q(Archive()));
  ASSERT_EQ(archive.StartIterate(), 1);
  EXPECT_TRUE(archive.ExtractCurrent(Target(), QString(), 0));
  EXPECT_EQ(Tree("out"), std::vector<std::string>{"folder/"});
  EXPECT_EQ(ModeOf("out/folder"), 0755u);
}

TEST_F(ZipArchiveTest, ArchiveIsOpenedByItsPathAsWritten) {
  // A composed letter in the folder's name: the decomposed form would name another folder here.
  const std::string folder = "Caf\xC3\xA9";
  MakeFolder(folder);
  const std::string path = Native(folder + "/test.zip");
  WriteZip(path, {{"a.txt", "a"}});
  ZipArchive archive(Q(path));
  EXPECT_EQ(archive.StartIterate(), 1);
}

TEST_F(ZipArchiveTest, ReportsGoToTheDefaultSinkToo) {
  std::vector<Report> seen;
  GZipDiagnostics::SetDefaultSink([&](int inLevel, const QString& inMessage, const QString& inOperation) {
    seen.push_back(Report{inLevel, inMessage, inOperation});
  });
  ZipArchive archive(Q(Native("missing.zip")));
  archive.StartIterate();
  GZipDiagnostics::SetDefaultSink(GZipDiagnostics::Sink());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].mLevel, -2);
  EXPECT_EQ(seen[0].mOperation, "OpenArchive");
  EXPECT_EQ(mReports.size(), 1u);
}

}  // namespace
