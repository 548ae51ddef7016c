// The one way to swallow an error on purpose: a call whose failure the caller may lose, with the reason why.
#pragma once

#include <type_traits>

class GException;

// The error type that stands for anything thrown, for destructors that must not throw.
struct GAnyError;

namespace GConsumeErrorDetail {

template <class Call>
void Run(Call& ioCall) {
  ioCall();
}

template <class Error, class... Rest, class Call>
void Run(Call& ioCall) {
  if constexpr (std::is_same_v<Error, GAnyError>) {
    try {
      Run<Rest...>(ioCall);
    } catch (...) {
    }
  } else {
    try {
      Run<Rest...>(ioCall);
    } catch (const Error&) {
    }
  }
}

}  // namespace GConsumeErrorDetail

// Runs inCall; an exception of one of the types Errors (a GException when none is given; GAnyError: anything)
// that escapes it is consumed: it ends the call and goes no further, while other exceptions pass on. inReason
// says why losing the error is right (a best-effort clean-up, a destructor, a state that a later step repairs);
// it is there for the reader and is shown nowhere. Consuming GExceptions needs core/GException.h where it is
// called.
template <class... Errors, class Call>
void GConsumeError([[maybe_unused]] const char* inReason, Call&& inCall) {
  if constexpr (sizeof...(Errors) == 0)
    GConsumeErrorDetail::Run<GException>(inCall);
  else
    GConsumeErrorDetail::Run<Errors...>(inCall);
}
