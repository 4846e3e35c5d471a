#pragma once
// The timings of the stage progress widget: its fades, the line's growth and a circle's colour
// change, and whether the widget shows one circle more than the picture has stages. A data asset
// of the in-level screen.

#include "engine/assets/data_asset.hpp"
#include "engine/core/field_visitor.hpp"

namespace GameModes::Sliced::Core::UI {

class SequenceProgressData : public engine::DataAsset {
 public:
  float ShowProgressTime = 0.35f;
  float HideProgressTime = 0.25f;
  float LineFillTime = 0.3f;
  float CircleColorChangeColorTime = 0.25f;
  bool AdditionalProgressPart = false;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("ShowProgressTime", ShowProgressTime);
    v.Field("HideProgressTime", HideProgressTime);
    v.Field("LineFillTime", LineFillTime);
    v.Field("CircleColorChangeColorTime", CircleColorChangeColorTime);
    v.Field("AdditionalProgressPart", AdditionalProgressPart);
  }
};

}  // namespace GameModes::Sliced::Core::UI
