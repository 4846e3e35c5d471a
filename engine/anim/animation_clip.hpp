#pragma once
// A clip of keyframe animation: curves that drive float properties of objects under the animated
// object (by path, component type and property name, see AnimPropertyRegistry), and events that call
// named handlers at times in the clip. A shared asset; ClipAnimator plays it.

#include <string>
#include <vector>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/core/asset.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

// Once: plays to its end and stops there. Loop: starts again at the end, for ever.
enum class ClipWrapMode { Once = 0, Loop = 1 };

template <>
struct EnumTraits<ClipWrapMode> {
  static EnumNames Names() { return {{0, "Once"}, {1, "Loop"}}; }
};

// One animated float. `path` is the object under the animated object ("" for itself, "Hand/Icon"
// for a grandchild); `type` names the component ("Transform", "GameObject" for the object itself,
// or a registered type such as "SpriteRenderer"); `property` is the registered property
// ("localPosition.x", "color.a", "active").
struct ClipCurve {
  std::string path;
  std::string type;
  std::string property;
  KeyframeCurve curve;

  void VisitFields(FieldVisitor& v);
};

// A call at a time in the clip of the handler registered under `function` (AnimEventRegistry), on
// every component of the animated object that has one, with the parameters given here.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;

  void VisitFields(FieldVisitor& v);
};

class AnimationClip : public Asset {
 public:
  // The name clips are played by: the `name` field, or the asset's name when that is empty.
  std::string Name() const { return name_.empty() ? AssetName() : name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Seconds: the `length` field, or (when that is 0) the latest key or event time.
  float Length() const;
  void SetLength(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }
  ClipWrapMode WrapMode() const { return wrapMode_; }
  void SetWrapMode(ClipWrapMode mode) { wrapMode_ = mode; }

  const std::vector<ClipCurve>& Curves() const { return curves_; }
  void AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }
  // In time order.
  const std::vector<AnimationEvent>& Events() const { return events_; }
  void AddEvent(AnimationEvent event);

  void VisitFields(FieldVisitor& v);

 private:
  void SortEvents();

  std::string name_;
  float length_ = 0.0f;
  ClipWrapMode wrapMode_ = ClipWrapMode::Once;
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
