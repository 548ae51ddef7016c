// Spotlight's metadata query: a predicate on the attributes of the items of an index, answered asynchronously.
// The index holds the bundles found under its folders (inside the volume root, posix/VolumeRoot.h) with their
// path and bundle identifier.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cocoa {

extern const char NSMetadataQueryDidFinishGatheringNotification[];
extern const char kMDItemPath[];                // "kMDItemPath": the item's path
extern const char kMDItemCFBundleIdentifier[];  // "kMDItemCFBundleIdentifier": a bundle's identifier

// predicateWithFormat: a format and the arguments of its "%@" placeholders.
struct Predicate {
  std::string mFormat;
  std::vector<std::string> mArguments;
};

// One result: its attributes.
class MetadataItem {
public:
  explicit MetadataItem(std::map<std::string, std::string> inAttributes) : mAttributes(std::move(inAttributes)) {}
  // valueForAttribute: none for an attribute the item does not have.
  std::optional<std::string> ValueForAttribute(const std::string& inName) const;

private:
  std::map<std::string, std::string> mAttributes;
};

// What a started query asked: its predicate and its search scopes.
struct QueryRecord {
  Predicate mPredicate;
  std::vector<std::string> mSearchScopes;
};

// A query gathers on a thread of its own after StartQuery returns. When it has gathered, the main thread's queue
// (run by the Installer's loop, cocoa/RunLoop.h) stores the results and posts
// NSMetadataQueryDidFinishGatheringNotification with the query as sender, never inside StartQuery; a query
// stopped before that posts nothing. The predicate form the index answers is "<attribute> == %@" with one
// argument, compared exactly (case counts). Results come in the order of their paths. Without search scopes the
// whole index is searched. The query's methods are called on the main thread.
class MetadataQuery {
public:
  MetadataQuery();
  // Stops the query and waits until its gathering has ended (running the main thread's queue meanwhile).
  ~MetadataQuery();
  MetadataQuery(const MetadataQuery&) = delete;
  MetadataQuery& operator=(const MetadataQuery&) = delete;

  void SetPredicate(const Predicate& inPredicate);
  const Predicate& GetPredicate() const { return mPredicate; }
  void SetSearchScopes(const std::vector<std::string>& inScopes) { mScopes = inScopes; }
  const std::vector<std::string>& GetSearchScopes() const { return mScopes; }

  // startQuery: starts gathering (a stopped query gathers anew); false, starting nothing, when it has been
  // started and not stopped since, or the predicate is not of the form the index answers.
  bool StartQuery();
  // stopQuery: ends gathering and updates; the results stay.
  void StopQuery();
  // disableUpdates / enableUpdates: whether the results may change after gathering (they never do here).
  void DisableUpdates() { mUpdatesEnabled = false; }
  void EnableUpdates() { mUpdatesEnabled = true; }

  bool IsStarted() const;
  bool IsGathering() const;
  bool IsStopped() const;
  bool AreUpdatesEnabled() const { return mUpdatesEnabled; }
  size_t ResultCount() const;
  // resultAtIndex: the result; an item without attributes for an index outside the results.
  MetadataItem ResultAtIndex(size_t inIndex) const;

  // The folders of the index, inside the root (at first "/", the whole volume root).
  static void SetIndexedFolders(const std::vector<std::string>& inFolders);
  // Every query started since the last clear, in order.
  static std::vector<QueryRecord> GetStartedQueries();
  static void ClearStartedQueries();
  // How many queries have been started and have neither delivered nor been stopped.
  static size_t CountGatheringQueries();

  struct State;

private:
  void WaitForGathering();

  Predicate mPredicate;
  std::vector<std::string> mScopes;
  bool mUpdatesEnabled = true;
  std::shared_ptr<State> mState;
};

}  // namespace cocoa
