#pragma once
// What the native side tells about a displayed ad; handed to the adDisplayed listener.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct AdInfo {
  std::string adunit;
  std::string network_name;
  std::string creative_id;
  double cpm = 0.0;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("adunit", adunit);
    v.Field("network_name", network_name);
    v.Field("creative_id", creative_id);
    v.Field("cpm", cpm);
  }
};

}  // namespace YorvoKitInternal
