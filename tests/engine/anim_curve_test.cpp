/*
 * Checks keyframe curves: evaluation between and outside keys, insertion of a key, and loading
 * from JSON. A key is written as time, value, in tangent and out tangent, and a segment is a cubic
 * Hermite blend of its two neighbouring keys. Keys may arrive in any order but are held sorted by
 * time, which evaluation depends on to find the segment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/keyframe_curve.hpp"
#include "engine/assets/json_reader.hpp"

using namespace engine;

TEST(KeyframeCurveEvaluate, HermiteSegmentsClampedOutsideTheKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    KeyframeCurve curve;
    float time;
    float expected;
  };
  const KeyframeCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
  // With flat tangents a quarter of the way gives 3/16 - 2/64 = 0.15625. An out tangent of 2 adds
  // 0.125 * 2 = 0.25 to the midpoint 0.5, giving 0.75. Over a span of 2 the tangents are
  // multiplied by 2; without that, the straight line would not give 0.5 at time 0.5.
  const std::vector<Case> cases = {
      {"no keys", KeyframeCurve(), 0.3f, 0.0f},
      {"one key holds everywhere", KeyframeCurve({{2, 7, 1, 1}}), -5.0f, 7.0f},
      {"before the first key", smooth, -1.0f, 0.0f},
      {"after the last key", smooth, 3.0f, 1.0f},
      {"on a key", KeyframeCurve({{0, 0, 0, 0}, {0.5f, 4, 0, 0}, {1, 1, 0, 0}}), 0.5f, 4.0f},
      {"flat tangents: middle", smooth, 0.5f, 0.5f},
      {"flat tangents: quarter (smoothstep)", smooth, 0.25f, 0.15625f},
      {"steep start", KeyframeCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},
      {"tangents scale with the key spacing", KeyframeCurve({{0, 0, 1, 1}, {2, 2, 1, 1}}), 0.5f, 0.5f},
      {"linear helper", KeyframeCurve::Linear(1, 10, 3, 20), 2.5f, 17.5f},
      {"constant helper", KeyframeCurve::Constant(0, 1, 3), 0.7f, 3.0f},
      {"infinite tangent holds until the next key", KeyframeCurve({{0, 1, 0, inf}, {1, 5, 0, 0}}), 0.99f, 1.0f},
      {"keys given out of order", KeyframeCurve({{1, 1, 0, 0}, {0, 0, 0, 0}}), 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
  }
}

TEST(KeyframeCurveEvaluate, AddKeyKeepsTimeOrder) {
  KeyframeCurve curve = KeyframeCurve::Linear(0, 0, 2, 2);
  curve.AddKey({1, 5, 0, 0});
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_FLOAT_EQ(curve.Keys()[1].time, 1.0f);
  // The new key splits the old segment, so the curve passes through 5 where the line had 1.
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
  EXPECT_FLOAT_EQ(curve.StartTime(), 0.0f);
  EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
}

TEST(KeyframeCurveEvaluate, LoadsFromJson) {
  auto doc = engine::JsonValue::parse(R"({"keys": [
      {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0},
      {"time": 0, "value": 0, "outTangent": 2}]})");
  KeyframeCurve curve;
  engine::JsonReader reader(doc, {});
  curve.VisitFields(reader);
  ASSERT_EQ(curve.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);  // sorted on load
  EXPECT_FLOAT_EQ(curve.Keys()[0].inTangent, 0.0f);  // absent: the default
  // The same curve as the steep start in the table: 0.5 + 0.125 * 2.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, 1e-5f);
}
