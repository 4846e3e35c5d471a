/*
 * Supplies the default curves, maps the fields for reading and writing, and repairs what was read.
 * VisitFields calls Check only in read mode, so a write puts out the values as they stand. Check
 * changes the config in place and logs one error for each repair.
 */
#include "framework/effects/collect_effect/collect_config.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace Quelvar::Core::Effects::CollectEffect {

// These are the same defaults that Check restores for an empty curve, so the two places must
// change together.
CollectConfig::CollectConfig()
    : m_scaleProgress(engine::KeyframeCurve::Constant(0.0f, 1.0f, 1.0f)),
      m_progressCurve(engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void CollectConfig::VisitFields(engine::FieldVisitor& v) {
  v.Field("m_delayTime", m_delayTime);
  v.Field("m_delayStartTime", m_delayStartTime);
  v.Field("m_posPerp", m_posPerp);
  v.Field("m_lenghtPerp", m_lenghtPerp);
  v.Field("m_pathDirection", m_pathDirection);
  v.Field("m_scaleProgress", m_scaleProgress);
  v.Field("m_defaultScale", m_defaultScale);
  v.Field("m_progressCurve", m_progressCurve);
  v.Field("m_needRotate", m_needRotate);
  v.Field("m_rotate", m_rotate);
  if (v.GetMode() == engine::FieldVisitor::Mode::Read) Check();
}

void CollectConfig::Check() {
  // The pairs hold pointers to the members, so the swap below reaches the config itself and not a
  // copy.
  for (auto [name, range] : {std::pair{"m_delayTime", &m_delayTime}, std::pair{"m_delayStartTime", &m_delayStartTime},
                             std::pair{"m_posPerp", &m_posPerp}, std::pair{"m_lenghtPerp", &m_lenghtPerp},
                             std::pair{"m_rotate", &m_rotate}}) {
    // A range read as 1.4 to 0.9 becomes 0.9 to 1.4. Equal ends pass, which allows a fixed value.
    if (range->m_minValue > range->m_maxValue) {
      engine::Log::Error(std::string("CollectConfig: ") + name + " runs from " + std::to_string(range->m_minValue) +
                         " down to " + std::to_string(range->m_maxValue) + "; read low to high");
      std::swap(range->m_minValue, range->m_maxValue);
    }
  }
  if (m_progressCurve.Empty()) {
    engine::Log::Error("CollectConfig: m_progressCurve has no keys; the identity curve is used");
    m_progressCurve = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  }
  if (m_scaleProgress.Empty()) {
    engine::Log::Error("CollectConfig: m_scaleProgress has no keys; a scale of 1 is used");
    m_scaleProgress = engine::KeyframeCurve::Constant(0.0f, 1.0f, 1.0f);
  }
}

}  // namespace Quelvar::Core::Effects::CollectEffect
