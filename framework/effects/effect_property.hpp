#pragma once
// One named effect the pool knows: its name (also the last part of its template's path), whether
// copies are made in advance and how many, and the pool size at which a busy copy is reused instead
// of a new one. A record of the pool's template; the pool keys its maps by the record itself.

#include <string>

#include "engine/core/field_visitor.hpp"

namespace Quelvar::Core::Effects {

class EffectProperty {
 public:
  EffectProperty() = default;
  EffectProperty(std::string effectName, int maxCount) : m_effectName(std::move(effectName)), m_maxCount(maxCount) {}

  const std::string& EffectName() const { return m_effectName; }
  bool IsStatic() const { return m_isStatic; }
  int StaticCount() const { return m_staticCount; }
  int MaxCount() const { return m_maxCount; }

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("m_effectName", m_effectName);
    v.Field("m_isStatic", m_isStatic);
    v.Field("m_staticCount", m_staticCount);
    v.Field("m_maxCount", m_maxCount);
  }

  std::string m_effectName;
  bool m_isStatic = false;
  int m_staticCount = 0;
  int m_maxCount = 1;
};

}  // namespace Quelvar::Core::Effects
