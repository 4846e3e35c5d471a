/*
 * Resizes the rectangle on its own object along one axis when SetLayout is called, unless the
 * parent's layout group already controls that size. Changing a mode, or enabling or disabling the
 * fitter, just marks the layout dirty and leaves the resizing to SetLayout.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
template <class T>
T* EnabledOn(const GameObject& go) {
  auto* c = go.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}
}  // namespace

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (mode == fit_[0]) return;
  fit_[0] = mode;
  // Clearing the flag lets a conflict under the new mode be logged again.
  reported_[0] = false;
  MarkDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (mode == fit_[1]) return;
  fit_[1] = mode;
  reported_[1] = false;
  MarkDirty();
}

void ContentSizeFitter::MarkDirty() {
  if (auto* rect = GetComponent<RectTransform>()) rect->MarkLayoutDirty();
}

const char* ContentSizeFitter::Conflict(int axis) const {
  Transform* parent = GetTransform().Parent();
  if (!parent) return nullptr;
  GameObject& up = parent->GetGameObject();
  auto* element = EnabledOn<LayoutElement>(GetGameObject());
  // An element that ignores layout is outside the group's control, so the fitter may size it.
  const bool inGroupLayout = !(element && element->IgnoreLayout());
  if (auto* group = EnabledOn<LayoutGroup>(up); group && inGroupLayout && group->ChildControlSize(axis)) {
    return "its parent's layout group sets that size";
  }
  return nullptr;
}

void ContentSizeFitter::SetLayout(int axis) {
  // Keeps the index within the two-entry arrays: 0 for width, 1 for height.
  axis &= 1;
  if (fit_[axis] == FitMode::Unconstrained) return;
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  if (const char* why = Conflict(axis)) {
    if (!reported_[axis]) {
      Log::Error(std::string("Content size fitter on \"") + Name() + "\": " + (axis == 0 ? "width" : "height") +
                 " not fitted, " + why);
      reported_[axis] = true;
    }
    return;
  }
  float size = fit_[axis] == FitMode::MinSize ? LayoutRebuilder::MinSize(*rect, axis)
                                              : LayoutRebuilder::PreferredSize(*rect, axis);
  // A negative reported size is raised to 0.
  rect->SetSizeWithCurrentAnchors(axis, std::max(0.0f, size));
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
  v.Field("horizontalFit", fit_[0]);
  v.Field("verticalFit", fit_[1]);
}

}  // namespace engine
