#pragma once
// The revenue of one shown ad, as the native side reports it; handed to the adRevenuePaid listener.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct AdRevenueInfo {
  std::string ID;
  std::string SubID;
  double Amount = 0.0;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("ID", ID);
    v.Field("SubID", SubID);
    v.Field("Amount", Amount);
  }
};

}  // namespace YorvoKitInternal
