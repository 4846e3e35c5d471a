#pragma once
// The data asset of one call-event code: its display name, the code, whether firings of the code run,
// and a description. One asset per code lies in the resource folder "CallEventConfigs/"; the
// informer loads them and the registry copies name, description and switch into each registration.

#include <string>

#include "engine/assets/data_asset.hpp"
#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::CallEvent {

class CallEventConfig : public engine::DataAsset {
 public:
  std::string Name;
  std::string CodeName;
  bool IsActive = false;
  std::string Description;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("Name", Name);
    v.Field("CodeName", CodeName);
    v.Field("IsActive", IsActive);
    v.Field("Description", Description);
  }
};

}  // namespace Quelvar::Core::CallEvent
