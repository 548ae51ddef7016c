// Builders of buffers and strings for tests and benchmarks, and their contents read back as standard strings.
#pragma once

#include <initializer_list>
#include <string>

#include "core/GBuffer.h"

class GEncoding;
class GString;

namespace testsupport {

// A buffer of the given byte values, for table rows: Bytes({0x41, 0xFF}).
GBuffer Bytes(std::initializer_list<int> inBytes);
// A buffer of the given UTF-16 unit values in host order: Units({0x41, 0x2026}).
GBuffer Units(std::initializer_list<int> inUnits);
// A buffer holding the bytes of inBytes (NULs included).
GBuffer BytesBuffer(const std::string& inBytes);
// A buffer holding the host-order UTF-16 units of inUnits.
GBuffer UnitsBuffer(const std::u16string& inUnits);
// The buffer's bytes as a standard string; empty for an empty buffer.
std::string BufferBytes(const GBuffer& inBuffer);
// The buffer's bytes read as host-order UTF-16 units (an odd last byte is left out).
std::u16string BufferUnits(const GBuffer& inBuffer);
// A readable form of a buffer for failure messages: its bytes in hexadecimal, separated by blanks.
std::string Hex(const GBuffer& inBuffer);

// A string of host-order UTF-16 units, kept in the Unicode encoding (normalised when inKeep).
GString UnicodeText(const std::u16string& inUnits, bool inKeep = false);
// A string of bytes in inEncoding, with the encoding kept.
GString BytesText(const std::string& inBytes, GEncoding* inEncoding);
// The string's text as host-order UTF-16 units (converted and normalised).
std::u16string TextUnits(const GString& inText);
// The string's text in UTF-8; empty for an empty or cleared string.
std::string Utf8(const GString& inText);

// True when the Unicode encoding's normalisation to NFC is in place (the platform's encoding factory brings it).
bool NfcAvailable();

}  // namespace testsupport
