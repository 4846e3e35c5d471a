// Web address helpers: the scheme, which addresses the HTTP client fetches, and query escaping.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/url.hpp"

namespace {

using engine::Url;

TEST(Url, SchemeAndWhatTheClientFetches) {
  struct Case {
    std::string url;
    std::string scheme;
    bool http;
  };
  for (const Case& c : std::vector<Case>{{"https://a.example/x?y=1", "https", true},
                                         {"HTTP://a.example", "http", true},
                                         {"http://127.0.0.1:8080/", "http", true},
                                         {"http://", "http", false},
                                         {"http:///etc/passwd", "http", false},
                                         {"http:a.example", "http", false},
                                         {"file:///etc/passwd", "file", false},
                                         {"market://details?id=x", "market", false},
                                         {"ftp://a.example/", "ftp", false},
                                         {"javascript:alert(1)", "javascript", false},
                                         {"a.example/path:8080", "", false},
                                         {"1http://a.example", "", false},
                                         {"", "", false}}) {
    EXPECT_EQ(Url::Scheme(c.url), c.scheme) << c.url;
    EXPECT_EQ(Url::IsHttp(c.url), c.http) << c.url;
  }
}

// Works byte by byte: a byte outside the unreserved set becomes a percent sign and two upper-case
// hex digits. The two bytes C3 BC of one UTF-8 letter thus give "%C3%BC", and a space gives "%20",
// not a plus. The row with the zero byte passes an explicit length, because a plain literal would
// end there.
TEST(Url, EscapesEverythingButTheUnreservedBytes) {
  struct Case {
    std::string value;
    std::string escaped;
  };
  for (const Case& c : std::vector<Case>{{"AZaz09-._~", "AZaz09-._~"},
                                         {"a b&c=d", "a%20b%26c%3Dd"},
                                         {"\xC3\xBC", "%C3%BC"},
                                         {"Android OS 13 / API-33", "Android%20OS%2013%20%2F%20API-33"},
                                         {"+?#%", "%2B%3F%23%25"},
                                         {std::string("\0\xFF", 2), "%00%FF"},
                                         {"", ""}}) {
    EXPECT_EQ(Url::EscapeQueryValue(c.value), c.escaped) << c.value;
  }
}

}  // namespace
