#pragma once
// Small helpers for web addresses: the scheme of an address, whether the HTTP client may fetch it,
// and the escaping of query values (RFC 3986). Stateless.

#include <string>
#include <string_view>

namespace engine {

class Url {
 public:
  // The scheme in lower case ("https" of "HTTPS://a.b/"), or empty when the text has none (no ":"
  // after a letter and letters, digits, "+", "-" or ".").
  static std::string Scheme(std::string_view url);
  // An "http:" or "https:" address with a host ("//" and at least one character after it).
  static bool IsHttp(std::string_view url);
  // Every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX with upper-case hex digits,
  // so the value can stand in a query or a path segment. UTF-8 text is escaped byte by byte.
  static std::string EscapeQueryValue(std::string_view value);
};

}  // namespace engine
