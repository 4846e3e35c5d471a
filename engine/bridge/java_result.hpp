#pragma once
// Turns what a bridge method returned into the result type its caller asked for: nothing for void,
// else the value read as R. A mismatch names the method, as a Java signature mismatch would.

#include <string>
#include <type_traits>

#include "engine/bridge/java_value.hpp"

namespace engine::detail {

template <class R>
R JavaResultAs(JavaValue value, const std::string& owner, const std::string& method) {
  if constexpr (std::is_void_v<R>) {
    (void)value;
    (void)owner;
    (void)method;
  } else {
    try {
      return value.template As<R>();
    } catch (const JavaException& e) {
      throw JavaException(e.JavaClassName(), owner + "." + method + " returned a value of another type (" +
                                                 e.what() + ")");
    }
  }
}

}  // namespace engine::detail
