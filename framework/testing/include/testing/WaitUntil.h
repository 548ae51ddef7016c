// A bounded wait on a condition, in place of sleeping to synchronise.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Checks inCondition at once and then every millisecond; true as soon as it holds, false when it did not
// within inLimit.
bool WaitUntil(const std::function<bool()>& inCondition,
               std::chrono::milliseconds inLimit = std::chrono::milliseconds(10000));

}  // namespace testsupport
