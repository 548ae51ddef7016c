// Tests of suite acquisition through the basic suite: counts, refusals and planned failures.
#include "aihost/SuiteRegistry.h"

#include <gtest/gtest.h>

#include "support/HostTesting.h"

namespace aihost {
namespace {

// One row of the table below: a suite name as the host knows it and the one version of it that the
// host offers.
struct OfferedSuite {
  const char* mName;
  std::int32_t mVersion;
};

class SuiteRegistryOffers : public ::testing::TestWithParam<OfferedSuite> {};

// For each row, the suite is acquired once and released once, and the next higher version is
// refused. The counts and the leak report then show exactly one acquisition and one release.
TEST_P(SuiteRegistryOffers, EverySuiteOfTheInterfaceByNameAndVersion) {
  IllustratorHost host;
  const OfferedSuite& row = GetParam();
  const SPBasicSuite& basic = host.BasicSuite();
  const void* suite = nullptr;
  ASSERT_EQ(basic.AcquireSuite(row.mName, row.mVersion, &suite), kNoErr);
  EXPECT_NE(suite, nullptr);
  // Another version of the same name is a different suite, which the host does not have.
  const void* other = &host;
  EXPECT_EQ(basic.AcquireSuite(row.mName, row.mVersion + 1, &other), kCantAcquireErr);
  // other was set to a non-null address first, so this shows that a refused acquisition clears the
  // out pointer instead of leaving it untouched.
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(basic.ReleaseSuite(row.mName, row.mVersion), kNoErr);
  // The refused higher version is a separate entry, so it adds nothing to these counts.
  const SuiteUse use = host.Suites().Use(row.mName, row.mVersion);
  EXPECT_EQ(use.mAcquired, 1);
  EXPECT_EQ(use.mReleased, 1);
  EXPECT_TRUE(host.Leaks().IsEmpty()) << host.Leaks().Describe();
}

INSTANTIATE_TEST_SUITE_P(Interface, SuiteRegistryOffers,
                         ::testing::Values(OfferedSuite{kSPAccessSuite, 3}, OfferedSuite{kSPBlocksSuite, 2},
                                           OfferedSuite{kAIUnicodeStringSuite, 1009}, OfferedSuite{kAIMenuSuite, 1011},
                                           OfferedSuite{kAIContextSuite, 1010}, OfferedSuite{kAIDocumentSuite, 1019},
                                           OfferedSuite{kAIActionManagerSuite, 1005},
                                           OfferedSuite{kAIFoldersSuite, 1005}, OfferedSuite{kAIFilePathSuite, 1007},
                                           OfferedSuite{kAIArtboardSuite, 1}),
                         [](const ::testing::TestParamInfo<OfferedSuite>& inInfo) {
                           // Test names may hold only letters, digits and underscores, so spaces
                           // are dropped from the suite name: "AI Menu Suite" gives "AIMenuSuite".
                           std::string name;
                           for (const char* at = inInfo.param.mName; *at != '\0'; ++at) {
                             if (*at != ' ')
                               name += *at;
                           }
                           return name;
                         });

TEST(SuiteRegistry, CountsWhatIsStillHeldAndRefusesAReleaseTooMany) {
  IllustratorHost host;
  const SPBasicSuite& basic = host.BasicSuite();
  const void* suite = nullptr;
  ASSERT_EQ(basic.AcquireSuite(kAIMenuSuite, 1011, &suite), kNoErr);
  ASSERT_EQ(basic.AcquireSuite(kAIMenuSuite, 1011, &suite), kNoErr);
  ASSERT_EQ(basic.ReleaseSuite(kAIMenuSuite, 1011), kNoErr);
  // Two acquisitions less one release leave one held, and the leak report names the suite while it
  // is still held.
  EXPECT_EQ(host.Suites().Use(kAIMenuSuite, 1011).Held(), 1);
  EXPECT_EQ(host.Leaks().Describe(), "\"AI Menu Suite\" 1011 held 1\n");

  ASSERT_EQ(basic.ReleaseSuite(kAIMenuSuite, 1011), kNoErr);
  // The third release finds nothing held and is refused. It is counted as a refused release
  // instead of taking Held below zero.
  EXPECT_EQ(basic.ReleaseSuite(kAIMenuSuite, 1011), kBadParameterErr);
  // A name the registry never gave out is refused the same way and leaves the menu suite's counts
  // alone, as mRefusedReleases of 1 below shows.
  EXPECT_EQ(basic.ReleaseSuite("No Such Suite", 1), kBadParameterErr);
  const SuiteUse use = host.Suites().Use(kAIMenuSuite, 1011);
  EXPECT_EQ(use.Held(), 0);
  EXPECT_EQ(use.mRefusedReleases, 1);
  // A release too many is the plug-in's fault and shows like a leak.
  EXPECT_EQ(host.Leaks().Describe(), "\"AI Menu Suite\" 1011 released 1 more than acquired\n");
}

TEST(SuiteRegistry, PlannedAcquisitionFailureSkipsThenFailsAChosenNumberOfTimes) {
  IllustratorHost host;
  // The plan is {code, skip, fail}: the results below show that the first call passes, the next
  // two fail with kOutOfMemoryErr, and the fourth passes again.
  host.Suites().FailAcquire(kAIMenuSuite, 1011, {kOutOfMemoryErr, 1, 2});
  const SPBasicSuite& basic = host.BasicSuite();
  std::vector<ASErr> results;
  for (int call = 0; call < 4; ++call) {
    // suite starts non-null, so each call must set it, and it is nullptr exactly when the result
    // is an error.
    const void* suite = &host;
    results.push_back(basic.AcquireSuite(kAIMenuSuite, 1011, &suite));
    EXPECT_EQ(suite == nullptr, results.back() != kNoErr);
  }
  EXPECT_EQ(results, (std::vector<ASErr>{kNoErr, kOutOfMemoryErr, kOutOfMemoryErr, kNoErr}));
  const SuiteUse use = host.Suites().Use(kAIMenuSuite, 1011);
  // Only the two successful calls count as acquisitions; the refused ones are counted apart and
  // add nothing to Held.
  EXPECT_EQ(use.mAcquired, 2);
  EXPECT_EQ(use.mRefusedAcquisitions, 2);
  EXPECT_EQ(use.Held(), 2);
}

TEST(SuiteRegistry, PlannedOperationFailureReturnsItsCodeWithoutActing) {
  IllustratorHost host;
  const auto& blocks = testing::AcquireSuite<SPBlocksSuite>(host, kSPBlocksSuite, 2);
  // A fault given with only its code fails both calls below and stays until ClearFaults. The call
  // count of 2 shows that each failing call still reaches operation 1 of the blocks suite.
  host.Suites().FailOperation(kSPBlocksSuite, 1, {kOutOfMemoryErr});
  void* block = nullptr;
  EXPECT_EQ(blocks.AllocateBlock(16, &block), kOutOfMemoryErr);
  EXPECT_EQ(blocks.AllocateBlock(16, &block), kOutOfMemoryErr);
  // The failed calls allocated nothing.
  EXPECT_EQ(host.Objects().Live().mBlocks, 0u);
  EXPECT_EQ(host.Suites().CallCount(kSPBlocksSuite, 1), 2);

  host.Suites().ClearFaults();
  ASSERT_EQ(blocks.AllocateBlock(16, &block), kNoErr);
  EXPECT_EQ(host.Objects().Live().mBlocks, 1u);
  EXPECT_EQ(blocks.FreeBlock(block), kNoErr);
  // Freeing the same block a second time is refused with kBadParameterErr, and the live count
  // stays at zero.
  EXPECT_EQ(blocks.FreeBlock(block), kBadParameterErr);
  EXPECT_EQ(host.Objects().Live().mBlocks, 0u);
}

TEST(SuiteRegistry, UnnamedSlotsAnswerNotImplemented) {
  IllustratorHost host;
  const auto& menu = testing::AcquireSuite<AIMenuSuite>(host, kAIMenuSuite, 1011);
  // Reserved slots in the suite tables can be called, and they answer kNotImplementedErr.
  EXPECT_EQ(menu.Reserved2To9[0](), kNotImplementedErr);
  const auto& actions = testing::AcquireSuite<AIActionManagerSuite>(host, kAIActionManagerSuite, 1005);
  EXPECT_EQ(actions.Reserved48To63[15](), kNotImplementedErr);
}

}  // namespace
}  // namespace aihost
