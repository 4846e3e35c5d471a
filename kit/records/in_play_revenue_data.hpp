#pragma once
// The native side's answer about the best loaded in-play ad: its revenue when it has one, whether it
// must win, and its information object. JSON keys "revenue", "force", "ad_info".

#include <optional>

#include <nlohmann/json.hpp>

namespace YorvoKitInternal {

struct InPlayRevenueData {
  std::optional<double> Revenue;
  bool Force = false;
  nlohmann::ordered_json AdInfo = nlohmann::ordered_json::object();

  // Throws on a value of the wrong kind (the JSON reader's failure).
  static void ReadJson(const nlohmann::ordered_json& json, InPlayRevenueData& out);
};

}  // namespace YorvoKitInternal
