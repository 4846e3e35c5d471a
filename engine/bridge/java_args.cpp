/*
 * Checks access to a call's arguments and prints them as a parenthesised list.
 */
#include "engine/bridge/java_args.hpp"

namespace engine {

const JavaValue& JavaArgs::At(std::size_t i) const {
  // Indexes count from zero, so At(2) on two values reports "argument 2 missing (2 given)".
  if (i >= values_.size()) {
    throw JavaException("java.lang.IllegalArgumentException",
                        "argument " + std::to_string(i) + " missing (" + std::to_string(values_.size()) +
                            " given)");
  }
  return values_[i];
}

std::string JavaArgs::ToString() const {
  std::string out = "(";
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (i) out += ", ";
    out += values_[i].ToString();
  }
  return out + ")";
}

}  // namespace engine
