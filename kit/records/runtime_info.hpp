#pragma once
// Facts about the device and the install that the native side reports ("getRuntimeInfo").

#include <string>

#include "engine/core/field_visitor.hpp"

namespace YorvoKitInternal {

struct RuntimeInfo {
  std::string version;
  std::string idfa;
  std::string idfv;
  std::string deviceOs;
  std::string deviceModel;
  std::string language;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("version", version);
    v.Field("idfa", idfa);
    v.Field("idfv", idfv);
    v.Field("deviceOs", deviceOs);
    v.Field("deviceModel", deviceModel);
    v.Field("language", language);
  }
};

}  // namespace YorvoKitInternal
