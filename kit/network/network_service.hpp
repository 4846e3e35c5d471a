#pragma once
// The kit's small web client (static operations): GET as text or bytes and POST of a JSON body, each
// with a time-out in seconds, reporting (result, error text) to a callback. Requests go through the
// current world's engine HTTP client; the callback and the returned task's completion run on the
// main thread at the start of the frame the answer arrives in, so callers may touch engine objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/task.hpp"

namespace YorvoKitInternal {

// What the client enforces besides the time-out: redirects followed and the answer's byte cap (an
// announced or received length above it ends the request with the method-exception error).
struct NetworkLimits {
  int redirectLimit = 10;
  std::int64_t maxBytes = 32 * 1024 * 1024;
};

class NetworkService {
 public:
  static constexpr const char* kTag = "[NetworkService]";

  using TextCallback = std::function<void(const std::string& text, const std::string& error)>;
  using BytesCallback = std::function<void(const std::vector<std::uint8_t>& bytes, const std::string& error)>;
  // Bytes with the length the answer announced (-1 when it announced none), so a caller that keeps
  // the body as a file can tell a whole answer from a cut one.
  using BytesLengthCallback =
      std::function<void(std::vector<std::uint8_t> bytes, const std::string& error, std::int64_t announced)>;

  using Limits = NetworkLimits;

  static engine::NetworkReachability InternetReachability();

  // Each completes when its callback has run; poll IsCompleted() or await it.
  static engine::Task<void> GetAsString(const std::string& url, double timeoutSeconds, TextCallback callback,
                                        Limits limits = {});
  static engine::Task<void> GetAsByteArray(const std::string& url, double timeoutSeconds, BytesCallback callback,
                                           Limits limits = {});
  // GetAsByteArray, with the announced length; the bytes are handed over, not copied twice.
  static engine::Task<void> GetAsByteArrayWithLength(const std::string& url, double timeoutSeconds,
                                                     BytesLengthCallback callback, Limits limits = {});
  static engine::Task<void> Post(const std::string& url, double timeoutSeconds, const std::string& json,
                                 TextCallback callback, Limits limits = {});

  // The address with the values of the device-identifying query keys ("idfa", "device_id") replaced
  // by "***", for log lines.
  static std::string MaskedUrl(const std::string& url);
};

}  // namespace YorvoKitInternal
