#pragma once
// Composite formats of the "{0}" kind that remote texts use: "{n}", "{n,w}" (right-aligned in w
// characters, left-aligned for a negative w), "{n:format}", "{n,w:format}", and "{{" / "}}" for
// braces. Integer arguments take the formats D, X, x, N, F and G with an optional digit count, or a
// custom picture of '0' and '#'; a format on a text argument is ignored. Widths and digit counts are
// at most 64, so a remote text cannot ask for a huge allocation. Anything else is refused. Stateless.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace YorvoKitInternal {

class QVCompositeFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QVCompositeFormat {
 public:
  using Argument = std::variant<std::string, long long>;
  static constexpr int kMaxWidth = 64;

  // Throws QVCompositeFormatError (its message says what is wrong) for an invalid pattern or an
  // index outside `args`.
  static std::string Format(std::string_view pattern, std::span<const Argument> args);
};

}  // namespace YorvoKitInternal
