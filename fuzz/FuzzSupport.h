// What the fuzz targets share: the framework started once, a private scratch folder, input split into parts and
// a private namespace for shared-memory objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GTypes.h"

namespace fuzz {

// Starts the framework once for the whole run, with HOME and the temporary folder inside a fresh scratch
// folder, so that every folder the system computes lies there; the folder is removed when the run ends
// normally. Safe to call on every input.
void StartFramework();
// The scratch folder of this run (made by StartFramework).
const std::string& ScratchFolder();
// Writes inSize bytes to inName inside the scratch folder (replacing it) and returns its path.
std::string WriteScratchFile(const std::string& inName, const uint8_t* inData, size_t inSize);

// The password of the encrypted seeds that fuzz/write_seeds.py writes.
constexpr char kSeedPassword[] = "Sendric fuzz seeds";

// Ends the run (abort, so that libFuzzer keeps the input) with inWhat when inHolds is false: a broken invariant.
void Require(bool inHolds, const char* inWhat);
// Ends the run with inWhat and inDifference when inDifference is not empty: a round trip that did not give back
// what was read.
void RequireSame(const std::string& inDifference, const char* inWhat);

// The UTF-16 units of a text.
std::u16string Units(const GString& inText);
// The text as the framework's writer and reader of quoted strings give it back: every line end (CR LF, LF CR, LF
// or CR) one CR, the platform newline.
std::u16string AsReadBack(const GString& inText);
// A dictionary key or section name as the writer's escape and the reader give it back: every line end one CR.
GBuffer KeyAsReadBack(const GBuffer& inKey);
// The text of UTF-16 units.
GString FromUnits(const std::u16string& inUnits);
// A text for a message: its UTF-16 units as UTF-8, or the bytes as hexadecimal.
std::string Printable(const GString& inText);
std::string Printable(const GBuffer& inBytes);

// The dictionaries and sections of the preferences text, compared as the text carries them back: keys, section
// names and values with their line ends as AsReadBack gives them, pairs and sections in the order the writer
// writes them (slot order), a later one of the same name replacing an earlier one, sections without keys left out
// (they are not written). Empty when inBack is what inRead reads back as, else what differs first.
using Dictionary = GHashMap<GBuffer, GString>;
using Sections = GHashMap<GBuffer, Dictionary>;
std::string CompareDictionaries(const Dictionary& inRead, const Dictionary& inBack);
std::string CompareSections(const Sections& inRead, const Sections& inBack);

// The bytes of a file; empty when it cannot be read.
std::string ReadScratchFile(const std::string& inPath);

// Empties inFolder (made when missing), removing what is in it without following links.
void EmptyFolder(const std::string& inFolder);
// Every item below inFolder (links are not followed), as paths.
std::vector<std::string> ItemsBelow(const std::string& inFolder);

// Gives the process a shared-memory namespace of its own (a private /dev/shm in a mount namespace of its own),
// so that fixed object names never meet another program's; false when the system does not allow it (then the
// objects are only as private as their names).
bool MakeSharedMemoryPrivate();

// Reads an input from the front: small numbers first, the rest as bytes. Reads past the end give zeros and
// an empty rest.
class InputReader {
public:
  InputReader(const uint8_t* inData, size_t inSize) : mData(inData), mSize(inSize), mPosition(0) {}

  uint8_t Byte();
  uint32_t Word();
  double Double();
  // Up to inMax bytes, as long as the input lasts.
  GBuffer Bytes(size_t inMax);
  // Everything that is left.
  GBuffer Rest();
  size_t Left() const { return mSize - mPosition; }

private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPosition;
};

}  // namespace fuzz
