// What the host's in-process tests share: a host with a recording plug-in, and suites acquired as a plug-in would.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aihost/IllustratorHost.h"
#include "illustrator/AIActionManagerSuite.h"
#include "illustrator/AIArtboardSuite.h"
#include "illustrator/AIContextSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIFilePathSuite.h"
#include "illustrator/AIFoldersSuite.h"
#include "illustrator/AIMenuSuite.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPAccessSuite.h"
#include "illustrator/SPBlocksSuite.h"

namespace aihost::testing {

// The suite of that name and version through the host's basic suite (failing the test when it cannot be had).
template <class Suite>
const Suite& AcquireSuite(const IllustratorHost& inHost, const char* inName, std::int32_t inVersion) {
  const void* suite = nullptr;
  const ASErr result = inHost.BasicSuite().AcquireSuite(inName, inVersion, &suite);
  EXPECT_EQ(result, kNoErr) << inName;
  if (suite == nullptr)
    throw std::runtime_error(std::string("cannot acquire ") + inName);
  return *static_cast<const Suite*>(suite);
}

// The sample document that ships with the host.
inline std::string SampleDocumentPath() { return AIHOST_SAMPLE_DOCUMENT; }

}  // namespace aihost::testing
