/*
 * Fills an InPlayRevenueData from parsed JSON, where a missing or null key leaves its field in
 * `out` as it was.
 */
#include "kit/records/in_play_revenue_data.hpp"

#include "kit/util/qv_json_reader.hpp"

namespace YorvoKitInternal {

// Fields are written straight into `out` in the order read, so a wrong "ad_info" throws after
// Revenue and Force may already have changed.
void InPlayRevenueData::ReadJson(const nlohmann::ordered_json& json, InPlayRevenueData& out) {
  if (!json.is_object()) throw QVJsonError(std::string("(root): expected an object, got ") + json.type_name());
  if (auto it = json.find("revenue"); it != json.end() && !it->is_null()) {
    if (!it->is_number()) throw QVJsonError(std::string("revenue: expected a number, got ") + it->type_name());
    out.Revenue = it->get<double>();
  }
  if (auto it = json.find("force"); it != json.end() && !it->is_null()) {
    if (!it->is_boolean()) throw QVJsonError(std::string("force: expected a bool, got ") + it->type_name());
    out.Force = it->get<bool>();
  }
  if (auto it = json.find("ad_info"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw QVJsonError(std::string("ad_info: expected an object, got ") + it->type_name());
    out.AdInfo = *it;
  }
}

}  // namespace YorvoKitInternal
