/*
 * Holds the settings of one tween as plain data, with read-only getters for the code that runs it
 * and VisitFields to expose the same fields by name. It starts no tween itself, and it keeps the
 * vector, colour and alpha ranges side by side whatever the kind is.
 */
#pragma once
// One tween of a UiTweener, set in the scene file: what it animates on which rectangle (rotation,
// scale, anchored position, graphic colour or canvas-group alpha), from where to where, how long,
// whether it loops and with which easing curve.

#include <cstdint>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Quelvar::Core::Ui {

// The numbers are written out because the name table at the end of the file pairs each one with
// its text; a new kind needs an entry in both places.
enum class TweenAnimType : std::int32_t { Rotate = 0, Scale = 1, MoveToAnchoredPosition = 2, Color = 3, CanvasGroup = 4 };

class UiAnimTweenObj {
 public:
  // Null while no rectangle is set, so callers check it before use.
  engine::RectTransform* Rect() const { return m_rect.Get(); }
  engine::Vector3 StartValue() const { return m_startValue; }
  engine::Vector3 EndValue() const { return m_endValue; }
  engine::Color StartColor() const { return m_startColor; }
  engine::Color EndColor() const { return m_endColor; }
  float StartAlpha() const { return m_startAlpha; }
  float EndAlpha() const { return m_endAlpha; }
  bool ChangeInteractable() const { return m_changeInteractable; }
  float Time() const { return m_time; }
  bool NeedLoop() const { return m_needLoop; }
  const engine::KeyframeCurve& AnimCurveType() const { return m_animCurveType; }
  engine::LoopType LoopTweenType() const { return m_loopType; }
  // The type is written in full because this method has the enum's name and hides it inside the
  // class.
  Quelvar::Core::Ui::TweenAnimType TweenAnimType() const { return m_tweenAnimType; }

  // The strings are the keys under which the values are stored, so renaming one cuts existing
  // scene data off from its field.
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_tweenAnimType", m_tweenAnimType);
    v.Field("m_rect", m_rect);
    v.Field("m_startValue", m_startValue);
    v.Field("m_endValue", m_endValue);
    v.Field("m_startColor", m_startColor);
    v.Field("m_endColor", m_endColor);
    v.Field("m_startAlpha", m_startAlpha);
    v.Field("m_endAlpha", m_endAlpha);
    v.Field("m_changeInteractable", m_changeInteractable);
    v.Field("m_time", m_time);
    v.Field("m_needLoop", m_needLoop);
    v.Field("m_loopType", m_loopType);
    v.Field("m_animCurveType", m_animCurveType);
  }

  Quelvar::Core::Ui::TweenAnimType m_tweenAnimType = Quelvar::Core::Ui::TweenAnimType::Rotate;
  engine::Handle<engine::RectTransform> m_rect;
  engine::Vector3 m_startValue{0, 0, 0};
  engine::Vector3 m_endValue{0, 0, 0};
  engine::Color m_startColor{1, 1, 1, 1};
  engine::Color m_endColor{1, 1, 1, 1};
  float m_startAlpha = 0;
  float m_endAlpha = 1;
  bool m_changeInteractable = false;
  float m_time = 0;
  bool m_needLoop = false;
  engine::LoopType m_loopType = engine::LoopType::Restart;
  // A straight line from 0 at time 0 to 1 at time 1, which means no easing until a curve is set.
  engine::KeyframeCurve m_animCurveType = engine::KeyframeCurve::Linear(0, 0, 1, 1);
};

}  // namespace Quelvar::Core::Ui

// The numbers must stay equal to the enumerators' values: 2 has to remain MoveToAnchoredPosition
// here and in the enum.
template <>
struct engine::EnumTraits<Quelvar::Core::Ui::TweenAnimType> {
  static engine::EnumNames Names() {
    return {{0, "Rotate"}, {1, "Scale"}, {2, "MoveToAnchoredPosition"}, {3, "Color"}, {4, "CanvasGroup"}};
  }
};
