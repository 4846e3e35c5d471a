#pragma once
// One entry of the screenshot maker: a named screen size, whether it is taken, and the platforms it
// is taken on (none: all). The safe-area pair is stored with the entry and read by nothing.

#include <string>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/core/math/vector4.hpp"
#include "engine/core/system_info.hpp"

namespace Quelvar::ScreenshotMaker {

struct ScreenShotSize {
  std::string Name;
  bool Enable = true;
  engine::Vector2 Size{0, 0};
  bool UseSafeArea = false;
  engine::Rect SafeAreaKoefficient{0, 0, 1, 1};
  std::vector<engine::RuntimePlatform> EnabledPlatforms;

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("Enable", Enable);
    v.Field("Size", Size);
    v.Field("UseSafeArea", UseSafeArea);
    engine::Vector4 safe{SafeAreaKoefficient.x, SafeAreaKoefficient.y, SafeAreaKoefficient.width, SafeAreaKoefficient.height};
    v.Field("SafeAreaKoefficient", safe);
    SafeAreaKoefficient = engine::Rect{safe.x, safe.y, safe.z, safe.w};
    v.Field("EnabledPlatforms", EnabledPlatforms);
  }
};

}  // namespace Quelvar::ScreenshotMaker
