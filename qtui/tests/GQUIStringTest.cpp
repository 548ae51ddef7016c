// Tests of the conversions between Qt strings and the framework's texts, paths and string ids.
#include "qtui/GQUIString.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUnicodeEncoding.h"
#include "testing/RowName.h"

namespace {

// Converts with the explicit byte count, so a zero byte inside the text is kept as a zero unit
// instead of ending the string.
QString Qt(const std::string& inUTF8) { return QString::fromUtf8(inUTF8.data(), static_cast<int>(inUTF8.size())); }

// A framework string in the Unicode encoding with the UTF-16 units of a UTF-8 text (zero units included; the
// framework's own UTF-8 decoder takes no four-byte forms, so the units are made here).
GString Text(const std::string& inUTF8) {
  // The byte count is twice the unit count: "é" is one unit and two bytes, while a four-byte UTF-8
  // character becomes a surrogate pair of two units and four bytes.
  const QString units = Qt(inUTF8);
  return GString(units.utf16(), units.size() * 2, GUnicodeEncoding::GetInstance(), false);
}

// The UTF-16 units of a framework string in the Unicode encoding.
std::u16string Units(const GString& inText) {
  GBuffer units;
  inText.GetBytes(units, GUnicodeEncoding::GetInstance());
  // Integer division turns the byte count into a unit count; the copy is skipped when there are no
  // units, so an empty text gives an empty result.
  std::u16string result(static_cast<size_t>(units.mLength / 2), u'\0');
  if (!result.empty())
    std::memcpy(&result[0], units.GetCString(), result.size() * 2);
  return result;
}

std::u16string Units(const QString& inText) {
  // Uses size() rather than stopping at a zero, so every unit, zero units included, takes part in
  // the comparison.
  return std::u16string(reinterpret_cast<const char16_t*>(inText.utf16()), static_cast<size_t>(inText.size()));
}

// One conversion into Qt: which function, the input as UTF-8 bytes (or a string id), the expected Qt text.
enum class IntoQt { kGString, kUTF8, kPathName, kNativePath, kStringID };

// mID is read only by the string-id rows, and mInput only by the other rows.
struct IntoQtRow {
  const char* name;
  IntoQt mVia;
  std::string mInput;
  u32 mID;
  std::string mExpected;
};

// Built with an explicit length so that the zero and the "cd" after it stay in the string; the
// rows that use it expect only "ab".
const std::string kZero("ab\0cd", 5);

// CR CR LF gives two LFs because the lone CR becomes one LF and the CRLF after it becomes another;
// in the path row the "/./" and the trailing slash are gone from the expected text.
const std::vector<IntoQtRow> kIntoQtRows = {
    {"GStringCRLFBecomesLF", IntoQt::kGString, "a\r\nb\rc", 0, "a\nb\nc"},
    {"GStringLoneCRBecomesLF", IntoQt::kGString, "one\rtwo\r", 0, "one\ntwo\n"},
    {"GStringLFStays", IntoQt::kGString, "x\ny\n\n", 0, "x\ny\n\n"},
    {"GStringCRCRLFGivesTwoLF", IntoQt::kGString, "a\r\r\nb", 0, "a\n\nb"},
    {"GStringStopsAtZero", IntoQt::kGString, kZero, 0, "ab"},
    {"GStringOutsideTheBMP", IntoQt::kGString, "\xF0\x9F\x98\x80 \xE2\x82\xAC\xC3\xA9", 0,
     "\xF0\x9F\x98\x80 \xE2\x82\xAC\xC3\xA9"},
    {"GStringEmpty", IntoQt::kGString, "", 0, ""},
    {"UTF8CRLFBecomesLF", IntoQt::kUTF8, "a\r\nb\rc", 0, "a\nb\nc"},
    {"UTF8StopsAtZero", IntoQt::kUTF8, kZero, 0, "ab"},
    {"UTF8OutsideTheBMP", IntoQt::kUTF8, "\xF0\x9F\x98\x80\xC3\xA9", 0, "\xF0\x9F\x98\x80\xC3\xA9"},
    {"UTF8Empty", IntoQt::kUTF8, "", 0, ""},
    {"PathNameGenericText", IntoQt::kPathName, "/Users/j\xC3\xBCrg/./Export Files/", 0,
     "/Users/j\xC3\xBCrg/Export Files"},
    {"NativePathSameText", IntoQt::kNativePath, "/tmp/a b/c.pdf", 0, "/tmp/a b/c.pdf"},
    {"NativePathEmpty", IntoQt::kNativePath, "", 0, ""},
    {"StringIDRegistered", IntoQt::kStringID, "", 11990001, "Line one\nLine two"},
    {"StringIDUnknownIsEmpty", IntoQt::kStringID, "", 11990999, ""},
};

class GQUIStringIntoQt : public ::testing::TestWithParam<IntoQtRow> {
protected:
  static void SetUpTestSuite() {
    // The registered text has a CR line end, so the registered-id row expects an LF. Id 11990999
    // is left unregistered, which is why its row expects an empty text.
    static const GStringTableItem kRows[] = {{11990001, "Line one\rLine two"}};
    GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kRows, 1, false);
  }
};

TEST_P(GQUIStringIntoQt, Converts) {
  const IntoQtRow& row = GetParam();
  // The out argument starts out non-empty, so the empty rows show that each function replaces its
  // content rather than appending to it.
  QString out(QStringLiteral("stale"));
  QString* returned = nullptr;
  switch (row.mVia) {
    case IntoQt::kGString:
      returned = &GQUIString::FromGString(out, Text(row.mInput));
      break;
    case IntoQt::kUTF8:
      returned = &GQUIString::FromUTF8(out, GBuffer(row.mInput.data(), static_cast<i32>(row.mInput.size())));
      break;
    case IntoQt::kPathName:
      returned = &GQUIString::FromPathName(out, GPathName(Text(row.mInput)));
      break;
    case IntoQt::kNativePath:
      returned = &GQUIString::FromNativePath(out, GPathName(Text(row.mInput)));
      break;
    case IntoQt::kStringID:
      returned = &GQUIString::FromStringID(out, row.mID);
      break;
  }
  // Compares addresses: each function must return the very QString it was given.
  EXPECT_EQ(returned, &out) << "the out argument is returned";
  // Compares unit sequences, so surrogate pairs, and any unit left over after a zero, must match
  // one for one.
  EXPECT_EQ(Units(out), Units(Qt(row.mExpected)));
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIStringIntoQt, ::testing::ValuesIn(kIntoQtRows), testsupport::RowName());

// Qt text back to the framework: nothing changes but the cut at a zero unit.
struct OutOfQtRow {
  const char* name;
  // A null QString stands for the empty input.
  QString mInput;
  std::string mExpected;
};

const std::vector<OutOfQtRow> kOutOfQtRows = {
    {"LFStaysLF", QStringLiteral("x\ny"), "x\ny"},
    {"CRStaysCR", QStringLiteral("x\ry"), "x\ry"},
    {"StopsAtZero", QString::fromUtf16(u"ab\0cd", 5), "ab"},
    {"OutsideTheBMP", QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9"), "\xF0\x9F\x98\x80\xC3\xA9"},
    {"Empty", QString(), ""},
};

class GQUIStringOutOfQt : public ::testing::TestWithParam<OutOfQtRow> {};

TEST_P(GQUIStringOutOfQt, ConvertsWithoutChangingLineEnds) {
  const OutOfQtRow& row = GetParam();
  GString out("stale");
  // The stale text must be replaced, and the result must use the Unicode encoding whatever
  // encoding the old text had.
  EXPECT_EQ(&GQUIString::ToGString(out, row.mInput, true), &out);
  EXPECT_EQ(out.GetEncoding(), GUnicodeEncoding::GetInstance());
  EXPECT_EQ(Units(out), Units(Qt(row.mExpected)));
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIStringOutOfQt, ::testing::ValuesIn(kOutOfQtRows), testsupport::RowName());

// The text mixes two-byte, three-byte and four-byte UTF-8 characters, so the round trip also
// carries a surrogate pair.
TEST(GQUIString, NonASCIITextSurvivesTheRoundTrip) {
  const GString original = Text(
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC \xF0\x9D\x84\x9E");
  QString text;
  GString back;
  GQUIString::ToGString(back, GQUIString::FromGString(text, original), true);
  EXPECT_EQ(back, original);
  EXPECT_EQ(Units(back), Units(original));
}

TEST(GQUIString, ToPathNameNormalisesThePath) {
  GPathName path("stale");
  // "." is dropped, "a/.." cancels out and the trailing slash goes, which leaves "/tmp/b".
  EXPECT_EQ(&GQUIString::ToPathName(path, QStringLiteral("/tmp/./a/../b/"), true), &path);
  EXPECT_EQ(path.GetString(), GString("/tmp/b"));
}

TEST(GQUIString, ToQStringListStartsEmptyAndKeepsTheOrder) {
  // Converting an empty array must remove the stale entry, so the list is cleared before it is
  // filled.
  QStringList list{QStringLiteral("stale")};
  GArray<GString> texts;
  EXPECT_TRUE(GQUIString::ToQStringList(list, texts).isEmpty());
  // The CR comes out as an LF, as it does with FromGString.
  texts.Append(Text("one\rtwo"));
  texts.Append(Text("\xC3\xA9"));
  EXPECT_EQ(&GQUIString::ToQStringList(list, texts), &list);
  EXPECT_EQ(list, (QStringList{QStringLiteral("one\ntwo"), QString::fromUtf8("\xC3\xA9")}));
}

}  // namespace
