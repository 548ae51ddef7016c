// Folder walks.
#include "core/GFileSystemIterator.h"

// The end marker has no current path, and every iterator that has run out takes the same form, so
// `operator==` finds them equal and loops can stop on `kEnd`.
const GFileSystemIterator GFileSystemIterator::kEnd;

GFileSystemIterator::GFileSystemIterator() : mOwnsCurrent(false), mCurrent(nullptr) {}

GFileSystemIterator::GFileSystemIterator(const GPathName& inFolder, u32 inReturnKinds, u32 inDescendKinds)
    : mOwnsCurrent(true), mCurrent(new GPathName) {
  try {
    if (Open(inFolder, inReturnKinds, inDescendKinds)) {
      Advance();
      return;
    }
  } catch (...) {
    delete mCurrent;
    throw;
  }
  // When Open fails, the path is freed and the iterator becomes an end iterator right away, so a
  // loop over it runs zero times.
  delete mCurrent;
  mCurrent = nullptr;
  mOwnsCurrent = false;
  Close();
}

GFileSystemIterator::~GFileSystemIterator() {
  Close();
  if (mOwnsCurrent)
    delete mCurrent;
}

GFileSystemIterator& GFileSystemIterator::operator++() {
  if (mCurrent != nullptr)
    Advance();
  return *this;
}

// When Next finds no further entry, the iterator frees its path and turns into the end form, after
// which `operator++` does nothing.
void GFileSystemIterator::Advance() {
  if (Next(*mCurrent))
    return;
  if (mOwnsCurrent)
    delete mCurrent;
  mCurrent = nullptr;
  mOwnsCurrent = false;
  Close();
}

// Two ended iterators are equal, and an ended one never equals a live one; two live ones must hold
// the same path and the same state.
bool GFileSystemIterator::operator==(const GFileSystemIterator& inOther) const {
  if (mCurrent == nullptr || inOther.mCurrent == nullptr)
    return mCurrent == inOther.mCurrent;
  return *mCurrent == *inOther.mCurrent && GetState() == inOther.GetState();
}
