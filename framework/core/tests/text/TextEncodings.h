// Installs the framework's encoding objects for text tests and benchmarks, as the framework start does.
#pragma once

#include <string>

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GEncoding;
class GString;

// Makes the glyph tables and the encoding objects unless they are already installed; idempotent.
void InstallTextEncodings();
// Releases what InstallTextEncodings installed.
void RemoveTextEncodings();
// Hooks that InstallTextEncodings and RemoveTextEncodings call first and last: the test program installs the
// platform's encodings (and so NFC) through them; the benchmarks leave them unset.
void SetPlatformEncodingHooks(void (*inInstall)(), void (*inRemove)());

// True when the Unicode encoding's normalisation to NFC is in place (it comes from the platform layer).
bool NfcAvailable();

// The MacExpert encoding installed by InstallTextEncodings (it has no getter of its own).
GEncoding* MacExpertEncoding();

// A string from host-order UTF-16 units, kept in the Unicode encoding (normalised when inKeep).
GString UnicodeText(const std::u16string& inUnits, bool inKeep = false);
// A string from bytes in inEncoding, with the encoding kept.
GString BytesText(const std::string& inBytes, GEncoding* inEncoding);
// A buffer holding the host-order units of inUnits.
GBuffer UnitsBuffer(const std::u16string& inUnits);
// The buffer's bytes as a standard string, and its units as UTF-16.
std::string BufferBytes(const GBuffer& inBuffer);
std::u16string BufferUnits(const GBuffer& inBuffer);
// The string's text as host-order UTF-16 units (converted and normalised).
std::u16string Units(const GString& inText);
