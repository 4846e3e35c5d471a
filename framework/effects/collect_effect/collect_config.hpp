#pragma once
// The settings of one kind of collect flight: how long items fly and wait, where the curve's control
// point lies, to which side world items bend, the scale and progress curves and the spin. A data
// asset. Reading checks it: a range given high to low is read low to high and an empty curve becomes
// its default (progress: the identity; scale: 1), each with an error naming the field.

#include <cstdint>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/assets/data_asset.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/random.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

enum class CollectTypeItem : std::int32_t { World = 0, Ui = 1 };
enum class CollectTypeFly : std::int32_t { WorldToWorld = 0, UiToUi = 1, WorldToUi = 2 };

class CollectConfig : public engine::DataAsset {
 public:
  enum class PathDirection : std::int32_t {
    Left = 0, Right = 1, LeftAndRight = 2, Up = 3, Down = 4, UpAndDown = 5, Forward = 6, Back = 7, ForwardAndBack = 8
  };

  // A range of floats; a draw is uniform between the ends, both included.
  class MinMaxValue {
   public:
    MinMaxValue() = default;
    MinMaxValue(float minValue, float maxValue) : m_minValue(minValue), m_maxValue(maxValue) {}
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    float Draw(engine::Random& random) const { return random.Range(m_minValue, m_maxValue); }
    void VisitFields(engine::FieldVisitor& v) {
      v.Field("m_minValue", m_minValue);
      v.Field("m_maxValue", m_maxValue);
    }
    float m_minValue = 0.0f;
    float m_maxValue = 0.0f;
  };

  CollectConfig();

  const MinMaxValue& DelayTime() const { return m_delayTime; }
  const MinMaxValue& DelayStartTime() const { return m_delayStartTime; }
  const MinMaxValue& PosPerp() const { return m_posPerp; }
  const MinMaxValue& LenghtPerp() const { return m_lenghtPerp; }
  PathDirection PathDir() const { return m_pathDirection; }
  const engine::KeyframeCurve& ScaleProgress() const { return m_scaleProgress; }
  float DefaultScale() const { return m_defaultScale; }
  const engine::KeyframeCurve& ProgressCurve() const { return m_progressCurve; }
  bool NeedRotate() const { return m_needRotate; }
  const MinMaxValue& Rotate() const { return m_rotate; }

  void VisitFields(engine::FieldVisitor& v) override;
  // The reading's checks (see above); VisitFields runs them after a read.
  void Check();

  MinMaxValue m_delayTime{0.9f, 1.4f};
  MinMaxValue m_delayStartTime{0.0f, 0.3f};
  MinMaxValue m_posPerp{0.25f, 0.75f};
  MinMaxValue m_lenghtPerp{0.0f, 0.2f};
  PathDirection m_pathDirection = PathDirection::LeftAndRight;
  engine::KeyframeCurve m_scaleProgress;
  float m_defaultScale = 1.0f;
  engine::KeyframeCurve m_progressCurve;
  bool m_needRotate = false;
  MinMaxValue m_rotate{0.0f, 1080.0f};
};

}  // namespace Quelvar::Core::Effects::CollectEffect

template <>
struct engine::EnumTraits<Quelvar::Core::Effects::CollectEffect::CollectConfig::PathDirection> {
  static engine::EnumNames Names() {
    return {{0, "Left"}, {1, "Right"}, {2, "LeftAndRight"}, {3, "Up"},  {4, "Down"},
            {5, "UpAndDown"}, {6, "Forward"}, {7, "Back"}, {8, "ForwardAndBack"}};
  }
};
template <>
struct engine::EnumTraits<Quelvar::Core::Effects::CollectEffect::CollectTypeItem> {
  static engine::EnumNames Names() { return {{0, "World"}, {1, "Ui"}}; }
};
template <>
struct engine::EnumTraits<Quelvar::Core::Effects::CollectEffect::CollectTypeFly> {
  static engine::EnumNames Names() { return {{0, "WorldToWorld"}, {1, "UiToUi"}, {2, "WorldToUi"}}; }
};
