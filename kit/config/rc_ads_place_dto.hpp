#pragma once
// One entry of the remote section "ads_places". Carried; the kit reads none of its keys.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct RCAdsPlaceDTO {
  std::string place;
  std::string group;
  std::string status;
  std::string type;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("place", place);
    v.Field("group", group);
    v.Field("status", status);
    v.Field("type", type);
  }
};

}  // namespace YorvoKitInternal
