#pragma once
// How one HTTP request ended: the error class, the status and body of the answer when one came, and
// a text for the log. A value, made on the network worker thread and handed to the main thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class HttpError {
  None,              // an answer came with a status below 400 (redirects not followed included)
  ProtocolError,     // an answer came with a status of 400 or more; its body is kept
  ConnectionError,   // no usable answer: refused, unresolved, TLS refused, reset, malformed
  Timeout,           // the request's time-out passed first
  TooLarge,          // the answer announced or sent more bytes than the request's cap
  TooManyRedirects,  // more redirects than the request's limit
  Aborted,           // aborted by the caller, by a cancellation or at quit
  UnsupportedUrl,    // not an http or https address (also a redirect to one), or malformed; never read
};

// "None", "ProtocolError", ...: for logs and test names.
std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
  HttpError error = HttpError::None;
  // The HTTP status of the last answer; 0 when none came.
  long status = 0;
  // The answer body as received (bytes; text when the server sent text). Empty for HEAD, and after a
  // transport failure.
  std::string body;
  // The address as requested.
  std::string url;
  // Redirects followed.
  int redirects = 0;
  // The body length the last answer announced (Content-Length); -1 when it announced none.
  std::int64_t announcedLength = -1;
  // Empty without an error; else what went wrong, for the log (never the address: it may carry ids).
  std::string errorText;

  // The body as bytes, for callers that want a picture or a file rather than text.
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }

  // An answer with a status from 200 to 299.
  bool Succeeded() const { return error == HttpError::None && status >= 200 && status < 300; }
  bool IsConnectionError() const { return error == HttpError::ConnectionError; }
  bool IsProtocolError() const { return error == HttpError::ProtocolError; }
  // No answer at all: every error but ProtocolError.
  bool IsTransportFailure() const { return error != HttpError::None && error != HttpError::ProtocolError; }
};

}  // namespace engine
