/*
 * Keeps the generator in a function-local static, so it is seeded on the first call.
 */
#include "puzzle/util/list_extensions.hpp"

#include <chrono>

namespace Tools {

engine::Random& ListExtensions::Rng() {
  static engine::Random rng(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return rng;
}

}  // namespace Tools
