// The metadata query over the bundles found under the index's folders.
#include "cocoa/MetadataQuery.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "cocoa/Bundle.h"
#include "cocoa/NotificationCenter.h"
#include "posix/VolumeRoot.h"
#include "standin/MainThread.h"

namespace cocoa {

// The name of the notification that Deliver posts with the query as its object.
const char NSMetadataQueryDidFinishGatheringNotification[] = "NSMetadataQueryDidFinishGatheringNotification";
const char kMDItemPath[] = "kMDItemPath";
const char kMDItemCFBundleIdentifier[] = "kMDItemCFBundleIdentifier";

namespace {

// Guards sIndexedFolders and sStartedQueries.
std::mutex sIndexMutex;
// By default, the whole volume root is indexed.
std::vector<std::string> sIndexedFolders{"/"};
std::vector<QueryRecord> sStartedQueries;
// Counts queries from StartQuery until EndGathering. It is atomic because each query changes it
// under its own mutex, not a shared one.
std::atomic<size_t> sGathering{0};

// The attribute of a predicate "<attribute> == %@" (blanks around the parts allowed); empty when the format has
// another form.
std::string ComparedAttribute(const Predicate& inPredicate) {
  const std::string& format = inPredicate.mFormat;
  // The format is split at its first "==". "a == %@ && b == %@" fails because its right side is
  // not "%@"; exactly one argument is also needed.
  const size_t equals = format.find("==");
  if (inPredicate.mArguments.size() != 1 || equals == std::string::npos)
    return std::string();
  const auto trimmed = [](const std::string& inText) {
    const size_t first = inText.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : inText.substr(first, inText.find_last_not_of(" \t") - first + 1);
  };
  const std::string attribute = trimmed(format.substr(0, equals));
  // The attribute must be an identifier: letters, digits and underscores, not starting with a
  // digit.
  if (trimmed(format.substr(equals + 2)) != "%@" || attribute.empty() ||
      std::isdigit(static_cast<unsigned char>(attribute[0])))
    return std::string();
  for (char c : attribute)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      return std::string();
  return attribute;
}

// The attributes of the bundle at inPath (inside the root).
std::map<std::string, std::string> AttributesOf(const std::string& inPath) {
  // kMDItemPath is always present, so a predicate on it matches by path. An item that is not a
  // folder any more gives only the path.
  std::map<std::string, std::string> attributes{{kMDItemPath, inPath}};
  const std::optional<Bundle> bundle = Bundle::Create(inPath);
  if (!bundle)
    return attributes;
  if (const auto identifier = bundle->GetIdentifier())
    attributes[kMDItemCFBundleIdentifier] = *identifier;
  return attributes;
}

// The paths (inside the root) of the bundles under inFolders: folders that hold "Contents/Info.plist", found
// without following links.
std::vector<std::string> IndexedBundles(const std::vector<std::string>& inFolders) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const std::string& folder : inFolders) {
    std::error_code error;
    // The walk runs over the real folder. Denied folders are skipped, and any other error ends the
    // walk of this folder, keeping what was found.
    fs::recursive_directory_iterator walk(posix::RealPath(folder), fs::directory_options::skip_permission_denied,
                                          error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      if (!walk->is_directory(error) || walk->is_symlink(error))
        continue;
      std::error_code missing;
      // A bundle folder is still descended into, so bundles nested in other bundles are found too.
      if (!fs::is_regular_file(walk->path() / "Contents" / "Info.plist", missing))
        continue;
      // An empty VolumePath means the item lies outside the root, so it is dropped.
      const std::string path = posix::VolumePath(walk->path().string());
      if (!path.empty())
        paths.push_back(path);
    }
  }
  // Overlapping scopes such as "/" and "/Applications" find a bundle twice, so the paths are
  // sorted and deduplicated.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace

// An attribute with an empty value is still present; only a missing attribute gives nullopt.
std::optional<std::string> MetadataItem::ValueForAttribute(const std::string& inName) const {
  const auto found = mAttributes.find(inName);
  if (found == mAttributes.end())
    return std::nullopt;
  return found->second;
}

// What the query shares with its gathering thread, guarded by mMutex. A gathering belongs to one generation; a
// later start or a stop makes its results stale.
struct MetadataQuery::State {
  // Used only as the notification's object.
  MetadataQuery* mOwner = nullptr;
  std::mutex mMutex;
  // Raised on each start. A delivery that carries an older number is dropped.
  unsigned long mGeneration = 0;
  bool mStarted = false;
  bool mGathering = false;
  bool mStopped = false;
  std::vector<MetadataItem> mResults;
  std::thread mThread;
  // True whenever no gathering thread is running. It is set false before the thread starts, and
  // the thread sets it true after handing off its results.
  std::atomic<bool> mThreadDone{true};

  // Ends the gathering of the current generation once: the count of gathering queries goes down.
  void EndGathering() {
    // The guard ends a gathering only once, so a stop after a delivery does not lower sGathering
    // twice.
    if (!mGathering)
      return;
    mGathering = false;
    --sGathering;
  }
};

namespace {

struct Delivery {
  // Keeps the State alive even if the query is destroyed before the delivery runs.
  std::shared_ptr<MetadataQuery::State> mState;
  unsigned long mGeneration;
  std::vector<MetadataItem> mResults;
};

// Runs on the main thread: stores the results of a gathering that is still current and posts the notification.
void Deliver(void* inDelivery) {
  auto* delivery = static_cast<Delivery*>(inDelivery);
  MetadataQuery::State& state = *delivery->mState;
  {
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Results are stale when a later start raised the generation or a stop ended the gathering;
    // they are discarded without a notification.
    if (delivery->mGeneration != state.mGeneration || !state.mGathering)
      return;
    state.mResults = std::move(delivery->mResults);
    state.EndGathering();
  }
  // The notification is posted outside the lock, so observers can call the query's locking
  // methods.
  NotificationCenter::DefaultCenter().PostNotification({NSMetadataQueryDidFinishGatheringNotification, state.mOwner});
}

}  // namespace

// The State is shared with the gathering thread, so it can outlive the query.
MetadataQuery::MetadataQuery() : mState(std::make_shared<State>()) { mState->mOwner = this; }

// Stopping first makes a pending delivery stale. Waiting then ensures the thread is joined before
// destruction, since a joinable std::thread would terminate the program.
MetadataQuery::~MetadataQuery() {
  StopQuery();
  WaitForGathering();
}

void MetadataQuery::SetPredicate(const Predicate& inPredicate) { mPredicate = inPredicate; }

void MetadataQuery::WaitForGathering() {
  // Main-thread calls are run while waiting, so the pending Deliver can run when the caller is the
  // main thread.
  while (!mState->mThreadDone.load())
    standin::RunMainThreadCalls(std::chrono::milliseconds(1));
  if (mState->mThread.joinable())
    mState->mThread.join();
}

bool MetadataQuery::StartQuery() {
  const std::string attribute = ComparedAttribute(mPredicate);
  // A predicate of another form, or a query that is started and not stopped, is refused. A stopped
  // query can start again.
  if (attribute.empty() || (IsStarted() && !IsStopped()))
    return false;
  // The previous thread must be joined before mThread is reassigned; assigning to a joinable
  // thread terminates.
  WaitForGathering();
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(sIndexMutex);
    sStartedQueries.push_back({mPredicate, mScopes});
    // Empty scopes use the indexed folders as they are at this start.
    folders = mScopes.empty() ? sIndexedFolders : mScopes;
  }
  unsigned long generation = 0;
  {
    std::lock_guard<std::mutex> lock(mState->mMutex);
    generation = ++mState->mGeneration;
    mState->mStarted = true;
    mState->mStopped = false;
    mState->mGathering = true;
    mState->mResults.clear();
    ++sGathering;
  }
  mState->mThreadDone = false;
  // The thread gets its own copies of everything it uses, not references to the query.
  const std::string value = mPredicate.mArguments.front();
  mState->mThread = std::thread([state = mState, generation, folders, attribute, value] {
    Delivery delivery{state, generation, {}};
    for (const std::string& path : IndexedBundles(folders)) {
      std::map<std::string, std::string> attributes = AttributesOf(path);
      const auto found = attributes.find(attribute);
      // Values are compared as exact text: "com.x.App" does not match "com.x.app".
      if (found != attributes.end() && found->second == value)
        delivery.mResults.emplace_back(std::move(attributes));
    }
    // Deliver on the main thread decides whether these results are still current.
    standin::PerformOnMainThread(&Deliver, &delivery);
    state->mThreadDone = true;
  });
  return true;
}

void MetadataQuery::StopQuery() {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  mState->mStopped = true;
  // Stopping keeps the results and mStarted, so ResultCount still answers after a stop.
  mState->EndGathering();
}

bool MetadataQuery::IsStarted() const {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  return mState->mStarted;
}

bool MetadataQuery::IsGathering() const {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  return mState->mGathering;
}

bool MetadataQuery::IsStopped() const {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  return mState->mStopped;
}

size_t MetadataQuery::ResultCount() const {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  return mState->mResults.size();
}

MetadataItem MetadataQuery::ResultAtIndex(size_t inIndex) const {
  std::lock_guard<std::mutex> lock(mState->mMutex);
  if (inIndex >= mState->mResults.size())
    return MetadataItem({});
  return mState->mResults[inIndex];
}

// Only queries started later with empty scopes see the new folders.
void MetadataQuery::SetIndexedFolders(const std::vector<std::string>& inFolders) {
  std::lock_guard<std::mutex> lock(sIndexMutex);
  sIndexedFolders = inFolders;
}

std::vector<QueryRecord> MetadataQuery::GetStartedQueries() {
  std::lock_guard<std::mutex> lock(sIndexMutex);
  return sStartedQueries;
}

void MetadataQuery::ClearStartedQueries() {
  std::lock_guard<std::mutex> lock(sIndexMutex);
  sStartedQueries.clear();
}

// The count covers all queries, not only this one.
size_t MetadataQuery::CountGatheringQueries() { return sGathering.load(); }

}  // namespace cocoa
