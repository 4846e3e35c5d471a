/*
 * Builds the two texts of a promotion request, the address and the body. The random value is drawn
 * separately and passed in, so BuildUrl gives the same address for the same arguments.
 */
#include "kit/cross_promo/cross_promo_request.hpp"

#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/net/url.hpp"

namespace YorvoKitInternal {

// The loop strips every trailing slash, so a base ending in "//" still joins kPath with a single
// one.
std::string CrossPromoRequest::BuildUrl(std::string_view baseUrl, const Device& device, int random) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
  const std::pair<const char*, std::string> query[] = {
      {"bundle", device.bundle},
      {"os", "android"},
      {"idfa", device.runtime.idfa},
      {"device_id", device.runtime.idfv},
      {"lang", device.runtime.language},
      {"yorvokit", std::to_string(kKitVersion)},
      {"_", std::to_string(random)},
      {"memory", std::to_string(device.memoryMegabytes)},
      {"device_os", device.runtime.deviceOs},
      {"device_name", device.runtime.deviceModel},
  };
  std::string url(baseUrl);
  url += kPath;
  char separator = '?';
  for (const auto& [key, value] : query) {
    url += separator;
    url += key;
    url += '=';
    // Only values are escaped; the keys are literals that need none.
    url += engine::Url::EscapeQueryValue(value);
    separator = '&';
  }
  return url;
}

int CrossPromoRequest::DrawRandom() {
  // One generator per thread, seeded on first use, so draws need no lock.
  static thread_local std::mt19937 generator{std::random_device{}()};
  // The distribution includes both ends, so the - 1 makes 899999999 the largest draw.
  return std::uniform_int_distribution<int>(kRandomMin, kRandomMax - 1)(generator);
}

std::string CrossPromoRequest::BuildBody(const std::vector<std::string>& cachedIds) {
  if (cachedIds.empty()) return {};
  return nlohmann::json(cachedIds).dump();
}

}  // namespace YorvoKitInternal
