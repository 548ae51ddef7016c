// GTriState: the remembered answer of an alert that the user may turn off.
#pragma once

#include "core/GTypes.h"

// Whether an alert is shown and, when it is not, the answer it stands for.
enum GTriState : i32 {
  // Not shown; the answer is "rejected".
  kTriStateRejected = 0,
  // Shown.
  kTriStateShow = 1,
  // Not shown; the answer is "accepted".
  kTriStateAccepted = 2,
};
