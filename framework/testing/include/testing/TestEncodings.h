// The framework's encodings installed for a test or a benchmark, as the framework start installs them.
#pragma once

#include <vector>

class GEncoding;
class GPlatformEncodingFactory;

namespace testsupport {

// Installs each of the framework's encoding objects that is missing, in the framework start's order: ASCII,
// MacRoman, PDFDoc, then the Unicode object with the glyph tables and the MacExpert and Standard objects that look
// their names up in it (these go together: whoever installed the Unicode object installed them too), UTF-8 and
// WinAnsi; with kWithPlatform also the platform's encoding factory, which brings normalisation to NFC. The
// destructor takes out exactly what this object installed, in reverse order, and leaves an object that someone
// else installed in its place meanwhile (a framework start inside the scope, a test's own object) where it is.
// Scopes nest: an inner one over a complete set installs nothing. One thread at a time.
class TestEncodings {
public:
  enum Platform { kFrameworkOnly, kWithPlatform };

  explicit TestEncodings(Platform inPlatform = kFrameworkOnly);
  ~TestEncodings();
  TestEncodings(const TestEncodings&) = delete;
  TestEncodings& operator=(const TestEncodings&) = delete;

  // The MacExpert and Standard objects of the innermost live scope that installed the Unicode group (the
  // encodings have no getters of their own); null when none did.
  static GEncoding* MacExpert();
  static GEncoding* Standard();

private:
  struct Installed {
    GEncoding* (*mGet)();
    void (*mSet)(GEncoding*);
    GEncoding* mObject;
  };

  // Installs inObject through inSet unless inGet already gives one; keeps a reference of its own, so that the
  // object cannot be replaced by another at the same address while this scope lives.
  void InstallMissing(GEncoding* (*inGet)(), void (*inSet)(GEncoding*), GEncoding* (*inMake)());

  std::vector<Installed> mInstalled;
  GEncoding* mUnicode = nullptr;  // set when this scope installed the Unicode group
  GEncoding* mMacExpert = nullptr;
  GEncoding* mStandard = nullptr;
  // What MacExpert and Standard gave before this scope installed its own.
  GEncoding* mOuterMacExpert = nullptr;
  GEncoding* mOuterStandard = nullptr;
  GPlatformEncodingFactory* mFactory = nullptr;
};

}  // namespace testsupport
