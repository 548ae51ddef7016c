// GCommonFileImp: the abstract root of the file implementations.
#pragma once

// No data; the platform's implementation (PUNIXFileImp) derives from it.
class GCommonFileImp {
public:
  GCommonFileImp() = default;
  GCommonFileImp(const GCommonFileImp&) = delete;
  GCommonFileImp& operator=(const GCommonFileImp&) = delete;
  virtual ~GCommonFileImp();
};
