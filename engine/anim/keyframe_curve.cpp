/*
 * Stores keys sorted by time and interpolates between neighbours. Evaluate searches by halving, so
 * each way of changing the keys must keep them in order.
 */
#include "engine/anim/keyframe_curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.hpp"

namespace engine {

void Keyframe::VisitFields(FieldVisitor& v) {
  v.Field("time", time);
  v.Field("value", value);
  v.Field("inTangent", inTangent);
  v.Field("outTangent", outTangent);
}

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

KeyframeCurve KeyframeCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope becomes 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return KeyframeCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyframeCurve KeyframeCurve::Constant(float t0, float t1, float value) {
  return KeyframeCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void KeyframeCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  Sort();
}

void KeyframeCurve::AddKey(Keyframe key) {
  // Inserts after keys of equal time, the same order a stable sort would give.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

void KeyframeCurve::Sort() {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float KeyframeCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
  // With both ends handled, the search below finds a key that has another before it.
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; the segment runs from the key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite tangent on either side makes a step: the earlier value holds until the next key.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are scaled by dt because s runs from 0 to 1. From (0, 0) to (2, 10) with slopes of 5,
  // time 1 gives s = 0.5 and 0 + 1.25 + 5 - 1.25 = 5.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void KeyframeCurve::VisitFields(FieldVisitor& v) {
  v.Field("keys", keys_);
  if (v.GetMode() == FieldVisitor::Mode::Read) Sort();
}

}  // namespace engine
