// GPlatformEncodingFactory: makes and keeps the operating system's encodings.
#pragma once

class GEncoding;

// The abstract factory of platform encodings; the platform start installs its implementation. The factory
// owns a reference to every encoding it hands out, so callers add none. Not locked: used on the main thread.
class GPlatformEncodingFactory {
public:
  virtual ~GPlatformEncodingFactory();

  // The user's system encoding, asked of the system on every call.
  virtual GEncoding* GetSystemEncoding() = 0;
  // Japanese Shift-JIS, made on the first call.
  virtual GEncoding* GetShiftJISEncoding() = 0;
  // Windows code page 932.
  virtual GEncoding* GetCP932Encoding() = 0;

  // Deletes the installed factory (when there is one, and when it is not inFactory itself) and installs
  // inFactory (null uninstalls).
  static void SetInstance(GPlatformEncodingFactory* inFactory);
  // The installed factory; null before the platform start and after its stop.
  static GPlatformEncodingFactory* GetInstance();
};
