// The observing side of the direct observer pattern.
#pragma once

#include "core/GArray.h"

template <class = void>
class GSubjectT;

// An observer of subjects (GSubjectT<>). It keeps the subjects it is attached to, so that whichever side is
// destroyed first detaches itself from the other. No lock: one thread.
template <class = void>
class GObserverT {
public:
  GObserverT() = default;
  GObserverT(const GObserverT&) = delete;
  GObserverT& operator=(const GObserverT&) = delete;

  // Detaches from every subject, the last attached first (through the subject's Detach).
  virtual ~GObserverT();

  // A notification without a code; nothing by default.
  virtual void Update(GSubjectT<>* inSubject) {}
  // A notification with a code; by default the one without, the code dropped.
  virtual void Update(GSubjectT<>* inSubject, int inCode) { Update(inSubject); }

protected:
  template <class>
  friend class GSubjectT;

  // Each subject once, in order of first attachment.
  GArray<GSubjectT<>*> mSubjects;
};

#include "core/GSubjectT.h"
