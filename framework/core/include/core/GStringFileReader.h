// GStringFileReaderBase, GStringFileReader: parsers of localised string files ("lng").
#pragma once

#include "core/GArray.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GTypes.h"

class GBin2TextStream;
class GEncoding;

// Reads a string file once: "StringTable <language> <encoding>" blocks of "String <id>, "text"" entries up to
// "EndStringTable", with "//" and "/* */" comments and "#ifdef", "#ifndef", "#endif" on platform symbols
// inside a block. The format reports no errors: an unknown word inside a block ends the block. Errors of
// opening or reading the file pass out of Parse.
class GStringFileReaderBase {
public:
  explicit GStringFileReaderBase(const GPathName& inFile);
  virtual ~GStringFileReaderBase();

  // Adds the symbol of the running platform family once: "ZQ_OS_MACOSX", "ZQ_OS_LINUX" or "WIN".
  virtual void DefinePlatformSymbols();
  // Replaces the header words "English", "French", "German", "Spanish" and "\"Neutral\"" by "enUS", "frFR",
  // "deDE", "esES" and "Neutral"; other words stay.
  virtual void NormalizeLanguage();
  // Comments and directives inside a block; false ends the block.
  virtual bool HandleToken(const GString& inToken, GBin2TextStream& ioStream);
  // False.
  virtual bool HandleUnknownDirective(const GString& inToken, GBin2TextStream& ioStream);
  // "#ifdef", "#ifndef" and "#endif"; false for any other word.
  virtual bool HandleDirective(const GString& inToken, GBin2TextStream& ioStream);
  virtual void OnBeginFile();
  virtual void OnEndFile();
  virtual void OnBeginTable();
  virtual void OnString(u32 inID, const GString& inText) = 0;

  // Reads the whole file, calling the operations above.
  void Parse();

protected:
  GPathName mFile;
  GArray<GString> mDefinedSymbols;
  GString mLanguage;
  GEncoding* mEncoding;

private:
  // Reads one block after its "StringTable" word; inFileEncoding is the encoding found at the file's start.
  void ReadBlock(GBin2TextStream& ioStream, GEncoding* inFileEncoding);
  // Skips lines up to the "#endif" that closes an open conditional part, or to the end of the data.
  static void SkipConditional(GBin2TextStream& ioStream);
};

// Stores the texts of a string file into the string tables, replacing entries of the same id.
class GStringFileReader : public GStringFileReaderBase {
public:
  explicit GStringFileReader(const GPathName& inFile);

  void OnBeginTable() override;
  void OnString(u32 inID, const GString& inText) override;

private:
  GStringTable* mTable;
};
