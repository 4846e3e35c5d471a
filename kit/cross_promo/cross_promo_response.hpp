#pragma once
// The promotion server's answer: {"lines": [...]}. Reading it drops the lines whose external id
// could not name a file (each with a kit error), so no later step sees such an id. A value.
#include <string>
#include <string_view>
#include <vector>

#include "kit/cross_promo/cross_promo_response_line.hpp"

namespace YorvoKitInternal {

struct CrossPromoResponse {
  std::vector<CrossPromoResponseLine> lines;

  // Parses the answer text. An answer without "lines" (or with null) has none. Throws (with the
  // reason) for a text that is not JSON, not an object, "lines" not an array, or a line whose
  // fields have the wrong kinds.
  static CrossPromoResponse Parse(std::string_view text);
};

}  // namespace YorvoKitInternal
