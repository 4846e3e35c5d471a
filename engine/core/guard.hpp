#pragma once
// The exception boundary around every callback the engine makes (life cycle, event handlers, routine
// steps, task continuations, tween and UI callbacks): a failure is written to the engine log and the
// engine goes on. A C++ crash is never the way a failure shows.

#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {

// Writes "<context>: <what>" as an error line. For exceptions that are not std::exception the text
// says "unknown exception".
void LogException(std::string_view context, std::exception_ptr error);

// Runs fn; if it throws, logs the exception with the context and returns false.
template <class Fn>
bool Guard(std::string_view context, Fn&& fn) noexcept {
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (...) {
    LogException(context, std::current_exception());
    return false;
  }
}

}  // namespace engine
