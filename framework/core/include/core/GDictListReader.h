// GDictListReader: the reader of a list of named dictionary blocks (the preferences text).
#pragma once

#include "core/GBin2TextStream.h"
#include "core/GBufferedInStreamDecorator.h"
#include "core/GDictText.h"
#include "core/GFileInStream.h"
#include "core/GFileSystem.h"
#include "core/GHashMap.h"
#include "core/GInStream.h"
#include "core/GPathName.h"
#include "core/GString.h"

class GEncoding;

// Reads a begin marker, then quoted section names each followed by a dictionary block, then an optional end
// marker, into a map from section key to section (not owned). Its tolerance:
// - the first word must be the begin marker, otherwise nothing is read (false);
// - a section named twice keeps the second occurrence only;
// - a block that fails to read drops its section and ends the reading (true, earlier sections kept);
// - a word other than a quoted name or the end marker, or a name whose bytes do not decode in the text's
//   encoding, ends the reading (false, earlier sections kept);
// - the end of the data in place of the end marker is fine (true).
// IsWhole tells afterwards whether the text was read to its end (the end marker or the end of the data) without
// leaving anything out.
template <class S, class K, class V>
class GDictListReader {
public:
  using Section = GHashMap<K, V>;
  using Target = GHashMap<S, Section>;

  GDictListReader(Target& ioTarget, const GString& inBeginMarker, const GString& inEndMarker)
      : mTarget(&ioTarget), mBeginMarker(inBeginMarker), mEndMarker(inEndMarker), mWhole(false) {}
  GDictListReader(const GDictListReader&) = delete;
  GDictListReader& operator=(const GDictListReader&) = delete;
  virtual ~GDictListReader() = default;

  // The section name text as ASCII bytes.
  virtual void MakeSectionKey(const GString& inName, S& outKey) { GDictText::TextToKey(inName, outKey); }
  virtual bool IsBeginMarker(const GString& inWord) { return inWord == mBeginMarker; }
  virtual bool IsEndMarker(const GString& inWord) { return inWord == mEndMarker; }

  // Reads inStream in inEncoding (null: a byte-order mark or the system encoding decides) into the emptied
  // target, through blocks of kBlockSize bytes.
  bool Parse(GInStream& inStream, GEncoding* inEncoding) {
    mTarget->RemoveAll();
    mWhole = false;
    GBufferedInStreamDecorator buffered(&inStream, kBlockSize);
    GBin2TextStream text(&buffered, inEncoding);
    GString word;
    if (!text.ReadToken(word)) {
      // Nothing but blanks: there is nothing to leave out.
      mWhole = true;
      return false;
    }
    if (!IsBeginMarker(word))
      return false;
    GString name;
    S key;
    for (;;) {
      text.SkipWhitespace(true);
      if (!text.ReadQuotedString(name))
        break;
      if (!GDictText::IsDecodable(name))
        return false;
      MakeSectionKey(name, key);
      mTarget->Insert(key, Section());
      i32 slot;
      mTarget->Find(key, slot);
      if (!GDictText::Read(mTarget->ValueAt(slot), text)) {
        mTarget->Remove(key);
        return true;
      }
    }
    mWhole = !text.ReadToken(word) || IsEndMarker(word);
    return mWhole;
  }

  // Parse of the file at inPath; a path that is not an existing file empties the target (true).
  bool ParseFile(const GPathName& inPath, GEncoding* inEncoding) {
    mWhole = false;
    if (!GFileSystem::IsFile(inPath)) {
      mTarget->RemoveAll();
      mWhole = true;
      return true;
    }
    GFileInStream file(inPath);
    return Parse(file, inEncoding);
  }

  // Whether the last Parse or ParseFile read all of its text: false when it stopped at a wrong first word, a
  // block that failed, a stray word or a name that does not decode, or when it threw. A missing file or a text of
  // blanks only is whole.
  bool IsWhole() const { return mWhole; }

private:
  // One read of the source per 64 KiB, so that a file's text costs few system calls.
  static constexpr u32 kBlockSize = 64 * 1024;

  Target* mTarget;
  GString mBeginMarker;
  GString mEndMarker;
  bool mWhole;
};
