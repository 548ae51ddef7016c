// Tests of GPlatformEncodingFactory's installation and of GPlatformEncoding's wrappers without a factory.
#include "core/GPlatformEncodingFactory.h"

#include <gtest/gtest.h>

#include "core/GPlatformEncoding.h"

namespace {

// A factory that counts its deletions and has no encodings.
class CountingFactory : public GPlatformEncodingFactory {
public:
  // Holds a reference to a counter owned by the test, so the count can still be read after the
  // factory has been deleted. The counter must outlive the factory.
  explicit CountingFactory(int& ioDeletions) : mDeletions(ioDeletions) {}
  ~CountingFactory() override { ++mDeletions; }
  GEncoding* GetSystemEncoding() override { return nullptr; }
  GEncoding* GetShiftJISEncoding() override { return nullptr; }
  GEncoding* GetCP932Encoding() override { return nullptr; }

private:
  int& mDeletions;
};

// SetInstance is expected to delete the factory it replaces, but not when it is handed the factory
// that is already installed. Installing null deletes the current factory and leaves GetInstance
// null.
TEST(GPlatformEncodingFactory, SetInstanceDeletesThePreviousFactory) {
  int firstDeletions = 0;
  int secondDeletions = 0;
  auto* first = new CountingFactory(firstDeletions);
  GPlatformEncodingFactory::SetInstance(first);
  EXPECT_EQ(GPlatformEncodingFactory::GetInstance(), first);
  GPlatformEncodingFactory::SetInstance(first);
  EXPECT_EQ(firstDeletions, 0) << "installing the installed factory again keeps it";
  GPlatformEncodingFactory::SetInstance(new CountingFactory(secondDeletions));
  EXPECT_EQ(firstDeletions, 1);
  GPlatformEncodingFactory::SetInstance(nullptr);
  EXPECT_EQ(secondDeletions, 1);
  EXPECT_EQ(GPlatformEncodingFactory::GetInstance(), nullptr);
}

TEST(GPlatformEncoding, WrappersGiveNullWithoutAFactory) {
  // Clears any installed factory first, so both wrappers run with none and are expected to return
  // null.
  GPlatformEncodingFactory::SetInstance(nullptr);
  EXPECT_EQ(GPlatformEncoding::GetSystemEncoding(), nullptr);
  EXPECT_EQ(GPlatformEncoding::GetShiftJISEncoding(), nullptr);
}

}  // namespace
