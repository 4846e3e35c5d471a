#pragma once
// The tuning of the whole puzzle mode: one data asset shared by every level (reach of a place, drag
// smoothing, bounce and fade times, mask colour, the levels from which rate-us and skip are offered).
// The defaults are those of a newly made asset; the shipped values are in the content.

#include "engine/assets/data_asset.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/vector3.hpp"

namespace GameModes::Sliced::Core {

class SlicedModeData : public engine::DataAsset {
 public:
  // Local units (x and y only) below which a part is on its place or on a shared cell.
  float DistanceToPlaceCell() const { return _distanceToPlaceCell; }
  // World units within which a part dropped outside its zones is pulled onto the nearest zone edge.
  float WorldDistanceToPlaceCell() const { return _worldDistanceToPlaceCell; }
  float TimeAfterVictoryToHideItem() const { return _timeAfterVictoryToHideItem; }
  float UpScaleTime() const { return _upScaleTime; }
  float DownScaleTime() const { return _downScaleTime; }
  float TimeToShowMask() const { return _timeToShowMask; }
  // Per drag step the part covers deltaTime x this share of its way to the finger.
  float SpeedOffset() const { return _speedOffset; }
  // Added to the finger's point while dragging, so the part rides above the finger.
  engine::Vector3 DistanceOffset() const { return _distanceOffset; }
  engine::Color MaskColor() const { return _maskColor; }
  // 1-based, as designers count levels.
  int LevelToShowRateUs() const { return _levelToShowRateUs; }
  // The 0-based level index that the player record uses: the stored 1-based number minus one.
  int LevelToShowSkip() const { return _levelToShowSkip - 1; }

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_distanceToPlaceCell", _distanceToPlaceCell);
    v.Field("_worldDistanceToPlaceCell", _worldDistanceToPlaceCell);
    v.Field("_timeAfterVictoryToHideItem", _timeAfterVictoryToHideItem);
    v.Field("_upScaleTime", _upScaleTime);
    v.Field("_downScaleTime", _downScaleTime);
    v.Field("_timeToShowMask", _timeToShowMask);
    v.Field("_speedOffset", _speedOffset);
    v.Field("_distanceOffset", _distanceOffset);
    v.Field("_maskColor", _maskColor);
    v.Field("_levelToShowRateUs", _levelToShowRateUs);
    v.Field("_levelToShowSkip", _levelToShowSkip);
  }

  float _distanceToPlaceCell = 1.0f;
  float _worldDistanceToPlaceCell = 1.2f;
  float _timeAfterVictoryToHideItem = 0.6f;
  float _upScaleTime = 0.5f;
  float _downScaleTime = 0.1f;
  float _timeToShowMask = 0.5f;
  float _speedOffset = 10.0f;
  engine::Vector3 _distanceOffset{0.0f, 0.5f, 0.0f};
  engine::Color _maskColor{0.0f, 0.0f, 0.0f, 0.0f};
  int _levelToShowRateUs = 0;
  int _levelToShowSkip = 0;
};

}  // namespace GameModes::Sliced::Core
