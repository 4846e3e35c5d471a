#pragma once
// The promotion request: its address (the server's "/promo/v1" with the device's query keys in a
// fixed order, every value escaped) and its body (the external ids of the cached video creatives).
// Pure functions; the service draws the random value and reads the runtime information.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/records/runtime_info.hpp"

namespace YorvoKitInternal {

class CrossPromoRequest {
 public:
  static constexpr const char* kPath = "/promo/v1";
  static constexpr std::int64_t kKitVersion = 2026100200;
  // The "_" value is drawn from [kRandomMin, kRandomMax).
  static constexpr int kRandomMin = 100000000;
  static constexpr int kRandomMax = 900000000;

  struct Device {
    std::string bundle;
    RuntimeInfo runtime;
    std::int64_t memoryMegabytes = 0;
  };

  // `baseUrl` without a trailing "/" (one is dropped); every query value RFC 3986 escaped.
  static std::string BuildUrl(std::string_view baseUrl, const Device& device, int random);
  // A random value for "_" (uniform in its range).
  static int DrawRandom();
  // The ids as a JSON array of strings, or the empty text when there are none.
  static std::string BuildBody(const std::vector<std::string>& cachedIds);
};

}  // namespace YorvoKitInternal
