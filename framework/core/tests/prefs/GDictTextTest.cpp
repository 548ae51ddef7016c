/*
 * Checks GDictText, which writes a map as a "#BEGINDICT" line, then one line per quoted key and
 * value, then "#ENDDICT", with CR line ends, and which reads such a block back. Writes go through
 * a GText2BinStream into an in-memory buffer. Reads wrap bytes in a GMemoryInStream and a
 * GBin2TextStream with a chosen encoding. Dump sorts the resulting pairs so that hash slot order
 * does not affect comparisons. The read rows show that a failed read keeps the pairs read before
 * the failure, while anything the map held before the read is gone.
 */
#include "core/GDictText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "PrefsTestSupport.h"
#include "core/GASCIIEncoding.h"
#include "core/GMemoryInStream.h"
#include "core/GUTF8Encoding.h"
#include "testing/RowName.h"

namespace {

using prefs_test::BufferOutStream;

using BufferMap = GHashMap<GBuffer, GString>;

std::string Text(const GString& inText) { return Utf8(inText); }

// The map as "key=value" lines in key order, so that slot order does not matter.
std::string Dump(const BufferMap& inMap) {
  // Walks every slot up to mCapacity and skips unused ones. Each key is copied by its mLength, not
  // up to a NUL.
  std::map<std::string, std::string> sorted;
  for (i32 slot = 0; slot < inMap.mCapacity; ++slot)
    if (inMap.IsUsed(slot))
      sorted[std::string(inMap.KeyAt(slot).GetCString(), inMap.KeyAt(slot).mLength)] = Text(inMap.ValueAt(slot));
  std::string out;
  for (const auto& [key, value] : sorted)
    out += key + "=" + value + ";";
  return out;
}

// Reads one block from inBytes in inEncoding.
bool ReadBlock(const std::string& inBytes, GEncoding* inEncoding, BufferMap& outMap) {
  // bytes and stream are locals of this call, so the buffer outlives both streams that read from
  // it.
  const GBuffer bytes(inBytes.data(), static_cast<i32>(inBytes.size()));
  GMemoryInStream stream(&bytes);
  GBin2TextStream text(&stream, inEncoding);
  return GDictText::Read(outMap, text);
}

class GDictTextTest : public prefs_test::PrefsTest {};

TEST_F(GDictTextTest, WritesOneLinePerPairWithEscapedQuotes) {
  BufferMap map;
  map.Insert(GBuffer("A"), GString("x\"y"));
  BufferOutStream out;
  {
    // Scoped so that the text stream is gone before out.mBytes is checked.
    GText2BinStream text(out, GASCIIEncoding::GetInstance());
    GDictText::Write(map, text);
  }
  // The quote inside the value is written as \" and every line, markers included, ends with CR.
  EXPECT_EQ(out.mBytes, "#BEGINDICT\r\"A\" \"x\\\"y\"\r#ENDDICT\r");

  GString built;
  GDictText::WriteToString(map, built);
  // WriteToString produces the same text as Write through an ASCII stream.
  EXPECT_EQ(Text(built), out.mBytes);
}

TEST_F(GDictTextTest, EmptyMapGivesTheTwoMarkerLines) {
  BufferMap map;
  GString built;
  GDictText::WriteToString(map, built);
  EXPECT_EQ(Text(built), "#BEGINDICT\r#ENDDICT\r");
}

TEST_F(GDictTextTest, RoundTripTurnsLFIntoCRAndKeepsEscapes) {
  BufferMap map;
  map.Insert(GBuffer("quote"), GString("x\"y"));
  map.Insert(GBuffer("lines"), GString("a\nb"));
  map.Insert(GBuffer("tab and slash"), GString("t\tb\\s"));
  BufferOutStream out;
  {
    GText2BinStream text(out, GASCIIEncoding::GetInstance());
    GDictText::Write(map, text);
  }
  BufferMap back;
  ASSERT_TRUE(ReadBlock(out.mBytes, GASCIIEncoding::GetInstance(), back));
  // The LF in "a\nb" comes back as CR, while tab, backslash and quote come back unchanged.
  EXPECT_EQ(Dump(back), "lines=a\rb;quote=x\"y;tab and slash=t\tb\\s;");
}

struct ReadRow {
  const char* name;
  std::string text;
  bool result;
  std::string pairs;
};

class GDictTextReadTest : public GDictTextTest, public ::testing::WithParamInterface<ReadRow> {};

TEST_P(GDictTextReadTest, ReadsWhatTheBlockHolds) {
  const ReadRow& row = GetParam();
  BufferMap map;
  // The stale pair is absent in every row, failing ones included, so Read empties the map before
  // reading.
  map.Insert(GBuffer("stale"), GString("gone"));
  EXPECT_EQ(ReadBlock(row.text, GASCIIEncoding::GetInstance(), map), row.result);
  EXPECT_EQ(Dump(map), row.pairs);
}

// A later duplicate key wins, and any line starting with "#" ends the block. An empty line between
// pairs, a missing end line, or a key with no value makes the read fail but keeps the pairs read
// before. Markers are case-sensitive. Indentation, text after the value, LF and CRLF are accepted.
// A line end inside quotes is kept, and an unknown escape keeps its backslash while "\'" gives a
// plain quote.
INSTANTIATE_TEST_SUITE_P(
    Rows, GDictTextReadTest,
    ::testing::Values(
        ReadRow{"plain", "#BEGINDICT\r\"a\" \"1\"\r\"b\" \"2\"\r#ENDDICT\r", true, "a=1;b=2;"},
        ReadRow{"later_duplicate_wins", "#BEGINDICT\r\"a\" \"1\"\r\"a\" \"2\"\r#ENDDICT\r", true, "a=2;"},
        ReadRow{"any_hash_word_ends", "#BEGINDICT\r\"a\" \"1\"\r#ENDPREFS\r", true, "a=1;"},
        ReadRow{"empty_line_between_pairs", "#BEGINDICT\r\"a\" \"1\"\r\r\"b\" \"2\"\r#ENDDICT\r", false, "a=1;"},
        ReadRow{"cut_off", "#BEGINDICT\r\"a\" \"1\"\r\"b\" \"2\"\r", false, "a=1;b=2;"},
        ReadRow{"key_without_value", "#BEGINDICT\r\"a\" \"1\"\r\"b\"\r\"2\"\r#ENDDICT\r", false, "a=1;"},
        ReadRow{"not_a_dictionary", "#BEGINPREFS\r\"a\" \"1\"\r#ENDDICT\r", false, ""},
        ReadRow{"marker_is_case_sensitive", "#begindict\r#ENDDICT\r", false, ""},
        ReadRow{"indent_comment_and_lf", "#BEGINDICT\n\t  \"a\"\t\"1\"  trailing comment\n#ENDDICT\n", true, "a=1;"},
        ReadRow{"crlf_and_empty_edge_lines", "#BEGINDICT\r\n\r\n\"a\" \"1\"\r\n\r\n#ENDDICT\r\n", true, "a=1;"},
        ReadRow{"line_end_inside_quotes", "#BEGINDICT\r\"a\" \"1\r2\"\r#ENDDICT\r", true, "a=1\r2;"},
        ReadRow{"unknown_escape_kept", "#BEGINDICT\r\"a\" \"\\q\\'\"\r#ENDDICT\r", true, "a=\\q';"},
        // Bytes that the stream's encoding (ASCII here) does not decode could not be written back as they were read.
        ReadRow{"undecodable_value_ends_the_block",
                "#BEGINDICT\r\"a\" \"1\"\r\"b\" \"x\xE9y\"\r\"c\" \"3\"\r#ENDDICT\r", false, "a=1;"},
        ReadRow{"undecodable_key_ends_the_block", "#BEGINDICT\r\"a\" \"1\"\r\"x\xE9y\" \"2\"\r#ENDDICT\r", false,
                "a=1;"}),
    testsupport::RowName());

TEST_F(GDictTextTest, KeysOutsideASCIIFoldIntoTheReplacement) {
  BufferMap map;
  // The UTF-8 stream decodes both keys, but byte keys fold each non-ASCII character into "@". Both
  // keys become "K@se" and the later value, 2, wins.
  ASSERT_TRUE(ReadBlock("#BEGINDICT\r\"K\xC3\xA4se\" \"1\"\r\"K\xC3\xB6se\" \"2\"\r#ENDDICT\r",
                        GUTF8Encoding::GetInstance(), map));
  EXPECT_EQ(Dump(map), "K@se=2;");
}

// A value whose bytes are not UTF-8, in a block that otherwise reads whole: its text could not carry them, so the
// block does not count as read (a writer of the map would have cut the value at the first byte that does not
// decode), while a value that decodes comes back byte for byte.
TEST_F(GDictTextTest, ValueThatDoesNotDecodeIsNotTakenAsRead) {
  std::ifstream file(GDICT_TEST_DATA "/dict-invalid-utf8-value-truncated.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The size check stops the test early if the data file is missing or is not the expected one.
  ASSERT_EQ(bytes.size(), 24u);
  BufferMap map;
  // The read fails and leaves no pairs at all.
  EXPECT_FALSE(ReadBlock(bytes, GUTF8Encoding::GetInstance(), map));
  EXPECT_EQ(Dump(map), "");

  // A lone "#" ends the block. The value holds two valid two-byte UTF-8 sequences and is written
  // back byte for byte.
  const std::string decodable = "#BEGINDICT\n\"k\" \"V\xC2\xBC\xC2\xBCnc\"\n#";
  ASSERT_TRUE(ReadBlock(decodable, GUTF8Encoding::GetInstance(), map));
  GString written;
  GDictText::WriteToString(map, written);
  EXPECT_EQ(Text(written), "#BEGINDICT\r\"k\" \"V\xC2\xBC\xC2\xBCnc\"\r#ENDDICT\r");
}

TEST_F(GDictTextTest, TextKeysStayText) {
  // With GString keys, non-ASCII characters are kept rather than folded, so a lookup by the
  // decoded text finds the pair.
  GHashMap<GString, GString> map;
  const std::string bytes = "#BEGINDICT\r\"K\xC3\xA4se\" \"1\"\r#ENDDICT\r";
  const GBuffer buffer(bytes.data(), static_cast<i32>(bytes.size()));
  GMemoryInStream stream(&buffer);
  GBin2TextStream text(&stream, GUTF8Encoding::GetInstance());
  ASSERT_TRUE(GDictText::Read(map, text));
  i32 slot;
  ASSERT_GE(map.Find(GString("K\xC3\xA4se", GUTF8Encoding::GetInstance(), true), slot), 0);
  EXPECT_EQ(Text(map.ValueAt(slot)), "1");
}

}  // namespace
