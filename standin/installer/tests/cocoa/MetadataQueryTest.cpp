// Tests of the metadata query: asynchronous answers on the main thread's loop, exact comparison, scopes, stops.
#include "cocoa/MetadataQuery.h"

#include <gtest/gtest.h>

#include "VolumeTest.h"
#include "cocoa/NotificationCenter.h"
#include "cocoa/RunLoop.h"

namespace {

using installer::testing::Application;
using installer::testing::BundleSpec;

// Each test's query looks for items whose bundle identifier equals "com.adobe.illustrator", and
// mFinished counts the finish notifications posted for mQuery alone.
class MetadataQueryTest : public installer::testing::VolumeTest {
protected:
  void SetUp() override {
    VolumeTest::SetUp();
    mQuery.SetPredicate({"kMDItemCFBundleIdentifier == %@", {"com.adobe.illustrator"}});
    // Registered with this fixture as the observer, so TearDown can remove it before the volume
    // goes and the lambda, which captures this, is not called afterwards.
    cocoa::NotificationCenter::DefaultCenter().AddObserver(
        this, [this](const cocoa::Notification&) { ++mFinished; }, cocoa::NSMetadataQueryDidFinishGatheringNotification,
        &mQuery);
  }
  void TearDown() override {
    cocoa::NotificationCenter::DefaultCenter().RemoveObserver(this);
    VolumeTest::TearDown();
  }

  // The paths of the results once the query has gathered.
  std::vector<std::string> Gathered() {
    // The order of the checks shows the answer is asynchronous: mFinished must still be 0 right
    // after StartQuery and be exactly 1 once the main loop has run; a result without a path shows
    // as "?".
    EXPECT_TRUE(mQuery.StartQuery());
    EXPECT_EQ(mFinished, 0) << "the answer came inside StartQuery";
    EXPECT_TRUE(cocoa::RunMainLoopUntilQueriesGathered(std::chrono::seconds(30)));
    EXPECT_EQ(mFinished, 1);
    std::vector<std::string> paths;
    for (size_t i = 0; i < mQuery.ResultCount(); ++i)
      paths.push_back(mQuery.ResultAtIndex(i).ValueForAttribute(cocoa::kMDItemPath).value_or("?"));
    return paths;
  }

  cocoa::MetadataQuery mQuery;
  int mFinished = 0;
};

// Of five bundles only two match: a binary Info.plist still counts, while "COM.ADOBE.ILLUSTRATOR"
// and the Photoshop identifier do not, since comparison is exact. The link "Linked" adds no
// duplicate, and results come in path order, "/Applications" before "/Volumes".
TEST_F(MetadataQueryTest, FindsBundlesByExactIdentifierInPathOrder) {
  Bundle("/Volumes/Data/Applications/Adobe Illustrator 2021/Adobe Illustrator.app");
  BundleSpec binary = Application();
  binary.mBinary = true;
  Bundle("/Applications/Adobe Illustrator 2021/Adobe Illustrator.app", binary);
  BundleSpec upper = Application();
  upper.mIdentifier = "COM.ADOBE.ILLUSTRATOR";
  Bundle("/Applications/Upper/Adobe Illustrator.app", upper);
  BundleSpec other = Application();
  other.mIdentifier = "com.adobe.photoshop";
  Bundle("/Applications/Other.app", other);
  MakeLink("Applications/Linked", "Adobe Illustrator 2021");
  EXPECT_EQ(Gathered(),
            (std::vector<std::string>{"/Applications/Adobe Illustrator 2021/Adobe Illustrator.app",
                                      "/Volumes/Data/Applications/Adobe Illustrator 2021/Adobe Illustrator.app"}));
  const cocoa::MetadataItem first = mQuery.ResultAtIndex(0);
  EXPECT_EQ(first.ValueForAttribute(cocoa::kMDItemCFBundleIdentifier), "com.adobe.illustrator");
  ASSERT_EQ(cocoa::MetadataQuery::GetStartedQueries().size(), 1u);
  // A query started without SetSearchScopes is recorded with no scopes.
  EXPECT_TRUE(cocoa::MetadataQuery::GetStartedQueries()[0].mSearchScopes.empty());
}

TEST_F(MetadataQueryTest, ScopesAndIndexedFoldersLimitTheSearch) {
  Bundle("/Applications/A.app");
  Bundle("/Volumes/Data/Applications/B.app");
  // With "/Volumes" the only indexed folder, A.app in "/Applications" is not found.
  cocoa::MetadataQuery::SetIndexedFolders({"/Volumes"});
  EXPECT_EQ(Gathered(), (std::vector<std::string>{"/Volumes/Data/Applications/B.app"}));
  // The query is stopped first because a gathered query does not start again, and mFinished is
  // reset because Gathered expects exactly one notification.
  mQuery.StopQuery();
  mFinished = 0;
  mQuery.SetSearchScopes({"/Applications"});
  // With the scope set, A.app is found although the indexed folders still name "/Volumes".
  EXPECT_EQ(Gathered(), (std::vector<std::string>{"/Applications/A.app"}));
}

TEST_F(MetadataQueryTest, AStartedQueryOrAnUnknownPredicateDoesNotStart) {
  ASSERT_TRUE(mQuery.StartQuery());
  EXPECT_FALSE(mQuery.StartQuery());
  ASSERT_TRUE(cocoa::RunMainLoopUntilQueriesGathered(std::chrono::seconds(30)));
  EXPECT_FALSE(mQuery.StartQuery()) << "gathered but not stopped";
  cocoa::MetadataQuery other;
  // LIKE is not an operator the query accepts, and below a predicate with no argument for its %@
  // fails to start too.
  other.SetPredicate({"kMDItemCFBundleIdentifier LIKE %@", {"com.adobe.illustrator"}});
  EXPECT_FALSE(other.StartQuery());
  other.SetPredicate({"kMDItemCFBundleIdentifier == %@", {}});
  EXPECT_FALSE(other.StartQuery());
}

// A query stopped before its answer leaves no query gathering, posts nothing within 200 ms of the
// loop and keeps no results.
TEST_F(MetadataQueryTest, AQueryStoppedBeforeItsAnswerPostsNothing) {
  Bundle("/Applications/A.app");
  ASSERT_TRUE(mQuery.StartQuery());
  mQuery.StopQuery();
  EXPECT_EQ(cocoa::MetadataQuery::CountGatheringQueries(), 0u);
  cocoa::RunMainLoopOnce(std::chrono::milliseconds(200));
  EXPECT_EQ(mFinished, 0);
  EXPECT_EQ(mQuery.ResultCount(), 0u);
}

// Destroying a query while it gathers removes it from the gathering count at once.
TEST_F(MetadataQueryTest, AQueryDestroyedWhileGatheringEndsCleanly) {
  Bundle("/Applications/A.app");
  auto query = std::make_unique<cocoa::MetadataQuery>();
  query->SetPredicate(mQuery.GetPredicate());
  ASSERT_TRUE(query->StartQuery());
  query.reset();
  EXPECT_EQ(cocoa::MetadataQuery::CountGatheringQueries(), 0u);
}

}  // namespace
