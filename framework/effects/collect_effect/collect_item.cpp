/*
 * Moves one item along a quadratic Bezier curve from a source to a target. SetInfo stores the
 * flight and ends in CashSomeValues, which draws the random values and fixes the start point;
 * SetState then rebuilds the curve from them for each progress, with the target's current
 * position. In a WorldToUi flight start and target are both taken into the main camera's local
 * space, and the result is set as a local position. SetInfo therefore has to come before SetState.
 */
#include "framework/effects/collect_effect/collect_item.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/image.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

namespace {

// Built on first use and kept until the program ends, so the reference CurrentConfig returns does
// not dangle.
const CollectConfig& BuiltInConfig() {
  static const CollectConfig config;
  return config;
}

}  // namespace

void CollectItem::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_typeItem", m_typeItem);
  v.Field("m_defaultConfig", m_defaultConfig);
  v.Field("m_image", m_image);
  v.Field("m_meshFilter", m_meshFilter);
  v.Field("m_meshRenderer", m_meshRenderer);
}

const CollectConfig& CollectItem::CurrentConfig() const { return m_currConfig ? *m_currConfig : BuiltInConfig(); }

void CollectItem::SetInfo(CollectTypeFly currentTypeFly, engine::GameObject* from, engine::GameObject* to,
                          std::shared_ptr<CollectConfig> collectConfig, const NewInfo* newInfo) {
  m_currentTypeFly = currentTypeFly;
  if (newInfo) {
    // Just the parts that fit the item's kind are applied, and an absent part leaves the current
    // look in place.
    if (m_typeItem == CollectTypeItem::Ui) {
      if (newInfo->Sprite() && m_image) m_image->SetSprite(newInfo->Sprite());
    } else {
      if (newInfo->Mesh() && m_meshFilter) m_meshFilter->SetMesh(newInfo->Mesh());
      if (newInfo->Material() && m_meshRenderer) m_meshRenderer->SetMaterial(newInfo->Material());
    }
  }
  m_currConfig = collectConfig ? std::move(collectConfig) : m_defaultConfig;
  m_from = engine::Handle<engine::GameObject>(from);
  m_to = engine::Handle<engine::GameObject>(to);
  // Has to come last: it reads the configuration, the flight kind and both handles set above.
  CashSomeValues();
}

// Draws each random value once per flight, so the path keeps its shape from frame to frame while
// SetState is called with changing progress.
void CollectItem::CashSomeValues() {
  const CollectConfig& config = CurrentConfig();
  engine::Random& random = engine::Random::Shared();
  m_delayTime = config.DelayTime().Draw(random);
  m_delayStartTime = config.DelayStartTime().Draw(random);
  const float spin = config.Rotate().Draw(random);
  m_rotateBezierData.startPoint = m_from ? m_from->GetTransform().EulerAngles() : engine::Vector3();
  m_rotateBezierData.finishPoint = m_to ? m_to->GetTransform().EulerAngles() : engine::Vector3();
  // A Ui item spins about z alone, a World item equally on the three axes: a spin of 180 gives (0,
  // 0, 180) or (180, 180, 180). SetState uses this as the end angle, not as an amount added to the
  // start.
  m_rotateBezierData.addPoint =
      m_typeItem == CollectTypeItem::Ui ? engine::Vector3(0, 0, 1) * spin : engine::Vector3(1, 1, 1) * spin;
  m_randomPerpPos = config.PosPerp().Draw(random);
  m_randomPerpLenght = config.LenghtPerp().Draw(random);

  engine::Camera* camera = engine::Camera::Main();
  m_camera = engine::Handle<engine::Camera>(camera);
  if (!camera) return;
  // The directions follow the camera's rotation, so Left is left on the screen whichever way the
  // camera faces.
  const engine::Quaternion turn = camera->GetTransform().Rotation();
  const engine::Vector3 right = turn * engine::Vector3(1, 0, 0);
  const engine::Vector3 up = turn * engine::Vector3(0, 1, 0);
  const engine::Vector3 forward = turn * engine::Vector3(0, 0, 1);
  using D = CollectConfig::PathDirection;
  switch (config.PathDir()) {
    case D::Left: m_direction = right * -1.0f; break;
    case D::Right: m_direction = right; break;
    case D::Up: m_direction = up; break;
    case D::Down: m_direction = up * -1.0f; break;
    case D::Forward: m_direction = forward; break;
    case D::Back: m_direction = forward * -1.0f; break;
    // The two-sided directions toss a coin per flight: a draw of 0.7 goes left, 0.3 goes right.
    case D::LeftAndRight: m_direction = random.Value() > 0.5f ? right * -1.0f : right; break;
    case D::UpAndDown: m_direction = random.Value() > 0.5f ? up * -1.0f : up; break;
    case D::ForwardAndBack: m_direction = random.Value() > 0.5f ? forward * -1.0f : forward; break;
  }
  engine::Vector3 start = m_from ? m_from->GetTransform().Position() : engine::Vector3();
  // Converted once here, while TargetPoint converts the target on each call; both ends must be in
  // the same space for the curve to make sense.
  if (m_currentTypeFly == CollectTypeFly::WorldToUi) start = camera->GetTransform().InverseTransformPoint(start);
  m_fromPosition = start;
}

engine::Vector3 CollectItem::TargetPoint() const {
  engine::Vector3 target = m_to ? m_to->GetTransform().Position() : m_posBezierData.finishPoint;
  if (m_currentTypeFly == CollectTypeFly::WorldToUi && m_camera) {
    target = m_camera->GetTransform().InverseTransformPoint(target);
  }
  return target;
}

// Two nested interpolations give the quadratic curve. On one axis with a = 0, c = 4, b = 10 and t
// = 0.5, the inner ones give 2 and 7 and the result is 4.5; t = 0 gives a and t = 1 gives b.
engine::Vector3 CollectItem::CalculatePath(float t) const {
  const engine::Vector3& a = m_posBezierData.startPoint;
  const engine::Vector3& c = m_posBezierData.addPoint;
  const engine::Vector3& b = m_posBezierData.finishPoint;
  return engine::Vector3::LerpUnclamped(engine::Vector3::LerpUnclamped(a, c, t), engine::Vector3::LerpUnclamped(c, b, t), t);
}

void CollectItem::SetState(float progress) {
  const CollectConfig& config = CurrentConfig();
  // Position along the curve, the target read anew each time.
  const engine::Vector3 target = TargetPoint();
  const engine::Vector3 d = target - m_fromPosition;
  // For Ui this is the way turned by 90 degrees in the plane, for World the chosen direction
  // stretched to the distance, so the arc grows with the distance. From the origin with d = (100,
  // 0), m_randomPerpPos 0.5 and m_randomPerpLenght 0.2, the control point is (50, 20) and the path
  // bulges by 10 at its middle.
  const engine::Vector3 bend =
      m_typeItem == CollectTypeItem::Ui ? engine::Vector3(-d.y, d.x, 0) : m_direction * d.Magnitude();
  m_posBezierData.startPoint = m_fromPosition;
  m_posBezierData.finishPoint = target;
  m_posBezierData.addPoint = m_fromPosition + d * m_randomPerpPos + bend * m_randomPerpLenght;
  const float t = engine::Mathf::Clamp01(config.ProgressCurve().Evaluate(progress));
  const engine::Vector3 point = CalculatePath(t);
  engine::Transform& transform = GetTransform();
  if (m_currentTypeFly == CollectTypeFly::WorldToUi) {
    transform.SetLocalPosition(point);
  } else {
    transform.SetPosition(point);
  }
  // Scale reads the raw progress rather than t and is not clamped, so its curve may overshoot: 1.2
  // with a default scale of 0.5 gives 0.6.
  const float s = config.ScaleProgress().Evaluate(progress) * config.DefaultScale();
  transform.SetLocalScale(m_typeItem == CollectTypeItem::World ? engine::Vector3(s, s, s) : engine::Vector3(s, s, 1));
  if (config.NeedRotate()) {
    const float p = engine::Mathf::Clamp01(progress);
    const engine::Vector3& start = m_rotateBezierData.startPoint;
    const engine::Vector3& end = m_rotateBezierData.addPoint;
    // Interpolating the angles themselves keeps turns beyond 180 degrees: from 30 to 360 on z,
    // half the progress gives 195.
    transform.SetEulerAngles(start + (end - start) * p);
  }
}

// The target is tested first, so one warning is logged per call even when both are gone. A null
// passed to SetInfo counts as gone too.
bool CollectItem::ObjectDestroyed() const {
  if (!m_to) {
    engine::Log::Warning(" endObject Was destroyed in animation");
    return true;
  }
  if (!m_from) {
    engine::Log::Warning(" fromObject Was destroyed in animation");
    return true;
  }
  return false;
}

}  // namespace Quelvar::Core::Effects::CollectEffect
