// Writing bundles for tests and benchmarks.
#include "BundleMaker.h"

#include <plist/plist.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace installer::testing {
namespace {

bool WriteFile(const std::string& inPath, const char* inData, size_t inSize) {
  std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
  out.write(inData, static_cast<std::streamsize>(inSize));
  // Success is the stream's state after the write, so a failed open also gives false.
  return static_cast<bool>(out);
}

}  // namespace

BundleSpec Application() {
  // The other fields keep their defaults: no PkgInfo file, and XML rather than binary.
  BundleSpec spec;
  spec.mIdentifier = "com.adobe.illustrator";
  spec.mVersion = "25.2.1";
  spec.mPackageType = "APPL";
  return spec;
}

bool MakeBundle(const std::string& inRealPath, const BundleSpec& inSpec) {
  std::error_code error;
  // Makes the bundle folder and Contents; folders already there are no error.
  std::filesystem::create_directories(inRealPath + "/Contents", error);
  if (error)
    return false;
  plist_t dict = plist_new_dict();
  if (inSpec.mIdentifier)
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(inSpec.mIdentifier->c_str()));
  // A numeric version wins over the text one when both are set.
  if (inSpec.mVersionNumber)
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_uint(static_cast<uint64_t>(*inSpec.mVersionNumber)));
  else if (inSpec.mVersion)
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_string(inSpec.mVersion->c_str()));
  if (inSpec.mPackageType)
    plist_dict_set_item(dict, "CFBundlePackageType", plist_new_string(inSpec.mPackageType->c_str()));
  char* data = nullptr;
  uint32_t length = 0;
  // Either writer allocates the serialised bytes in data, which are freed below with std::free
  // after the write.
  if (inSpec.mBinary)
    plist_to_bin(dict, &data, &length);
  else
    plist_to_xml(dict, &data, &length);
  plist_free(dict);
  // No serialised data counts as a failure, and PkgInfo is not written after a failed Info.plist.
  const bool written = data != nullptr && WriteFile(inRealPath + "/Contents/Info.plist", data, length);
  std::free(data);
  if (!written)
    return false;
  if (inSpec.mPkgInfo)
    return WriteFile(inRealPath + "/Contents/PkgInfo", inSpec.mPkgInfo->data(), inSpec.mPkgInfo->size());
  return true;
}

}  // namespace installer::testing
