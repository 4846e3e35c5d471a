#pragma once
// One HTTP request as the game asks for it: method, address, headers, body, and the limits the
// client enforces (time-out, redirects, a byte cap). A value; the client copies what it needs, so
// the caller may drop it once it is sent.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse;

enum class HttpMethod { Get, Head, Post };

struct HttpRequest {
  // The answer body cap when the caller sets none: far above any picture or text the game fetches.
  static constexpr std::int64_t kDefaultMaxBytes = 32 * 1024 * 1024;
  static constexpr int kDefaultRedirectLimit = 10;

  HttpMethod method = HttpMethod::Get;
  // Only "http:" and "https:" addresses are fetched; anything else completes with UnsupportedUrl
  // without being read.
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // POST only: the bytes sent and their content type.
  std::string body;
  std::string contentType;
  // The whole transfer, connecting included; 0 or less: no time-out.
  double timeoutSeconds = 0.0;
  // 0: a redirect is not followed and is itself the answer (its 3xx status, no error). Above 0: up to
  // that many redirects are followed; one more ends the request with TooManyRedirects.
  int redirectLimit = kDefaultRedirectLimit;
  // The most body bytes accepted: an answer that announces more, or sends more, is cut off with
  // TooLarge. 0 or less: no cap.
  std::int64_t maxBytes = kDefaultMaxBytes;
  // Runs on the network worker thread as soon as the request has ended (aborted ones included),
  // before the main thread hears of it. It must only store what it needs (behind a lock or in an
  // atomic) and never touch engine objects; a throw is logged and ignored.
  std::function<void(const HttpResponse&)> onWorkerComplete;

  static HttpRequest Get(std::string url, double timeoutSeconds = 0.0) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeoutSeconds;
    return r;
  }
  static HttpRequest Head(std::string url, double timeoutSeconds = 0.0) {
    HttpRequest r = Get(std::move(url), timeoutSeconds);
    r.method = HttpMethod::Head;
    return r;
  }
  // `json` is sent as it stands (UTF-8), with the content type "application/json"; an empty text
  // is an empty body.
  static HttpRequest PostJson(std::string url, std::string json, double timeoutSeconds = 0.0) {
    HttpRequest r = Get(std::move(url), timeoutSeconds);
    r.method = HttpMethod::Post;
    r.body = std::move(json);
    r.contentType = "application/json";
    return r;
  }
};

}  // namespace engine
