#pragma once
// A curve of float values over time made of keys; between two keys the value follows the cubic
// Hermite segment given by the keys' values and their out and in tangents (slopes in value per
// second). Before the first key and after the last the curve holds the end keys' values. Value type;
// clips, easing and particle settings own their curves.

#include <vector>

namespace engine {

class FieldVisitor;

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at this key
  float outTangent = 0.0f;  // slope leaving this key; an infinite slope holds the value to the next key

  void VisitFields(FieldVisitor& v);
};

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  explicit KeyframeCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1); the tangents are its slope.
  static KeyframeCurve Linear(float t0, float v0, float t1, float v1);
  // The same value from t0 to t1.
  static KeyframeCurve Constant(float t0, float t1, float value);

  // The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  // Keys are kept sorted by time (a stable sort, so keys at equal times keep their order).
  void SetKeys(std::vector<Keyframe> keys);
  void AddKey(Keyframe key);
  bool Empty() const { return keys_.empty(); }
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  void VisitFields(FieldVisitor& v);

 private:
  void Sort();

  std::vector<Keyframe> keys_;
};

}  // namespace engine
