/*
 * Checks and stores the size overrides; a changed value marks the layout of the RectTransform on
 * the same object, and without one nothing is marked.
 */
#include "engine/ui/layout_element.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void LayoutElement::Set(float& field, float v, const char* name) {
  // NaN compares below nothing, so without the finite test it would be stored as a size.
  if (!std::isfinite(v) || (v < 0.0f && v != -1.0f)) {
    Log::Error("Layout element \"" + Name() + "\": " + name + " " + fmt::format("{}", v) +
               " is neither a size nor -1 (no override); 0 used");
    v = 0.0f;
  }
  if (v == field) return;
  field = v;
  MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool on) {
  if (on == ignoreLayout_) return;
  ignoreLayout_ = on;
  MarkDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
  if (priority == priority_) return;
  priority_ = priority;
  MarkDirty();
}

void LayoutElement::MarkDirty() {
  if (auto* rect = GetComponent<RectTransform>()) rect->MarkLayoutDirty();
}

void LayoutElement::VisitFields(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout_);
  const char* names[6] = {"minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
                          "flexibleHeight"};
  float* fields[6] = {&min_[0], &min_[1], &preferred_[0], &preferred_[1], &flexible_[0], &flexible_[1]};
  for (int i = 0; i < 6; ++i) {
    v.Field(names[i], *fields[i]);
    if (v.GetMode() != FieldVisitor::Mode::Write) {
      // Back to -1 first, so that Set sees a change: a loaded 50 is stored and marks the layout, a
      // loaded -5 is logged and becomes 0, a loaded -1 equals the field and returns early.
      float value = *fields[i];
      *fields[i] = -1.0f;
      Set(*fields[i], value, names[i]);
    }
  }
  v.Field("layoutPriority", priority_);
}

}  // namespace engine
