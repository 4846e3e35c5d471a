/*
 * Works in two steps per axis: ComputeLayoutInput lists the children with their sizes and adds
 * them up into totals, then SetLayout divides the rectangle's actual size among them from those
 * stored lists. Widths and heights share the code through an axis index, and on each axis the
 * children either follow one another or lie side by side across the group. Setters mark the layout
 * only when a value changes.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/math/mathf.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_rebuilder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void LayoutGroup::SetPadding(RectOffset padding) {
  int* sides[4] = {&padding.left, &padding.right, &padding.top, &padding.bottom};
  const char* names[4] = {"left", "right", "top", "bottom"};
  for (int i = 0; i < 4; ++i) {
    if (*sides[i] < 0) {
      Log::Error("Layout group \"" + Name() + "\": padding " + names[i] + " " + std::to_string(*sides[i]) +
                 " is negative; 0 used");
      *sides[i] = 0;
    }
  }
  if (padding == padding_) return;
  padding_ = padding;
  MarkDirty();
}

void LayoutGroup::SetSpacing(float spacing) {
  // The negated comparison also refuses NaN, which is not >= 0.
  if (!(spacing >= 0.0f) || !std::isfinite(spacing)) {
    Log::Error("Layout group \"" + Name() + "\": spacing " + fmt::format("{}", spacing) + " is not a size; 0 used");
    spacing = 0.0f;
  }
  if (spacing == spacing_) return;
  spacing_ = spacing;
  MarkDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor anchor) {
  if (anchor == childAlignment_) return;
  childAlignment_ = anchor;
  MarkDirty();
}

void LayoutGroup::SetFlag(bool& flag, bool on) {
  if (flag == on) return;
  flag = on;
  MarkDirty();
}

void LayoutGroup::MarkDirty() {
  if (auto* rect = GetComponent<RectTransform>()) rect->MarkLayoutDirty();
}

void LayoutGroup::OnEnable() {
  UiSystem::Of(GetWorld()).AddLayoutGroup(this);
  MarkDirty();
}

void LayoutGroup::OnDisable() {
  UiSystem::Of(GetWorld()).RemoveLayoutGroup(this);
  // Back to the value of a group not yet laid out, so no size from before is left to compare with.
  laidOut_[0] = laidOut_[1] = -1;
  MarkDirty();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  Transform& t = GetTransform();
  const int n = t.ChildCount();
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GameObject& child = t.GetChild(i)->GetGameObject();
    if (!child.ActiveInHierarchy()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) continue;
    auto* element = child.GetComponent<LayoutElement>();
    if (element && element->Enabled() && element->IgnoreLayout()) continue;
    out.push_back(rect);
  }
  return out;
}

LayoutGroup::ChildSizes LayoutGroup::SizesOf(RectTransform& child, int axis) const {
  ChildSizes s{};
  if (!controlSize_[axis]) {
    Rect r = child.GetRect();
    // An uncontrolled child counts with its present size as both minimum and preferred, so a
    // smaller group does not shrink its slot.
    s.min = s.preferred = axis == 0 ? r.width : r.height;
    s.flexible = 0.0f;
  } else {
    LayoutRebuilder::Sizes sizes = LayoutRebuilder::SizesOf(child, axis);
    s.min = sizes.min;
    s.preferred = sizes.preferred;
    s.flexible = sizes.flexible;
  }
  // Raised, not overwritten: a flexible 3 stays 3 and a 0 becomes 1. For an uncontrolled child
  // this widens the slot, not the child.
  if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

float LayoutGroup::AlignmentOn(int axis) const {
  int a = static_cast<int>(childAlignment_);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With 200 available, 100 required and padding 10 on both sides the surplus is 80, so centred
// content starts at 10 + 40 = 50. Content that is too large makes the surplus negative and, unless
// aligned to the start, begins before the padding.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding, float available) const {
  float required = requiredWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  float surplus = available - required;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOn(axis);
}

void LayoutGroup::ComputeLayoutInput(int axis) {
  axis &= 1;
  const float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  // True across the group: axis 0 of a vertical one, axis 1 of a horizontal one.
  const bool alongOther = IsVertical() != (axis == 1);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
  children_[axis] = LayoutChildren();
  childSizes_[axis].clear();
  for (RectTransform* child : children_[axis]) {
    ChildSizes s = SizesOf(*child, axis);
    childSizes_[axis].push_back(s);
    if (alongOther) {
      totalMin = std::max(s.min + padding, totalMin);
      totalPreferred = std::max(s.preferred + padding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing_;
      totalPreferred += s.preferred + spacing_;
      totalFlexible += s.flexible;
    }
  }
  // Every child added a spacing, the last one too: padding 10, minimums 30 and 50 and spacing 5
  // make 100, less 5 is 95. Without children only the padding is reported.
  if (!alongOther && !children_[axis].empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = std::max(totalMin, totalPreferred);
  totalFlexible_[axis] = totalFlexible;
}

// Changes size and position on the given axis only, but sets the anchors for both. The position is
// that of the pivot, with y pointing up: pos 10, size 40 and pivot 0.5 give x = 30 or y = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  Vector2 delta = child.SizeDelta();
  Vector2 at = child.AnchoredPosition();
  Vector2 pivot = child.Pivot();
  if (axis == 0) {
    delta.x = size;
    at.x = pos + size * pivot.x;
  } else {
    delta.y = size;
    at.y = -pos - size * (1.0f - pivot.y);
  }
  child.SetSizeDelta(delta);
  child.SetAnchoredPosition(at);
}

void LayoutGroup::PlaceChildAlongAxis(RectTransform& child, int axis, float pos) {
  Rect r = child.GetRect();
  SetChildAlongAxis(child, axis, pos, axis == 0 ? r.width : r.height);
}

void LayoutGroup::SetLayout(int axis) {
  axis &= 1;
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const Rect own = self->GetRect();
  const float size = axis == 0 ? own.width : own.height;
  laidOut_[axis] = size;
  const bool alongOther = IsVertical() != (axis == 1);
  const float alignment = AlignmentOn(axis);
  // The rebuild computes the axis's inputs just before; called alone, it works them out first.
  if (childSizes_[axis].size() != children_[axis].size() || children_[axis].empty()) ComputeLayoutInput(axis);
  const std::vector<RectTransform*>& children = children_[axis];
  if (alongOther) {
    const float inner = size - (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    for (std::size_t i = 0; i < children.size(); ++i) {
      RectTransform* child = children[i];
      const ChildSizes& s = childSizes_[axis][i];
      // The upper bound is held at or above the minimum, as std::clamp requires. With size 200 and
      // padding 20 in all, a flexible child gets 180 and an inflexible one preferring 80 gets 80;
      // a minimum of 250 stays 250 and overflows.
      float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = StartOffset(axis, required, size);
      if (controlSize_[axis]) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        Rect r = child->GetRect();
        float current = axis == 0 ? r.width : r.height;
        // The child keeps its size and is aligned within its slot: slot 180, child 100 and
        // alignment 0.5 move it by 40.
        PlaceChildAlongAxis(*child, axis, start + (required - current) * alignment);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  float flexMultiplier = 0.0f;
  const float surplus = size - totalPreferred_[axis];
  if (surplus > 0.0f) {
    if (totalFlexible_[axis] == 0.0f) {
      pos = StartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding_.Horizontal() : padding_.Vertical()), size);
    } else {
      // A surplus of 90 over flexible sizes 1 and 2 is 30 a unit, so they gain 30 and 60.
      flexMultiplier = surplus / totalFlexible_[axis];
    }
  }
  float minMaxLerp = 0.0f;
  // Short of the preferred total, children give way by one shared fraction: size 150 between
  // totals 100 and 200 is 0.5, so a child of 40 to 80 gets 60. Below the minimum total the
  // fraction stays 0 and the children overflow. Equal totals would divide by zero.
  if (totalMin_[axis] != totalPreferred_[axis]) {
    minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const ChildSizes& s = childSizes_[axis][i];
    float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
    if (controlSize_[axis]) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      Rect r = child->GetRect();
      float current = axis == 0 ? r.width : r.height;
      PlaceChildAlongAxis(*child, axis, pos + (childSize - current) * alignment);
    }
    pos += childSize + spacing_;
  }
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
  v.Field("padding", padding_);
  v.Field("spacing", spacing_);
  v.Field("childAlignment", childAlignment_);
  v.Field("childControlWidth", controlSize_[0]);
  v.Field("childControlHeight", controlSize_[1]);
  v.Field("childForceExpandWidth", forceExpand_[0]);
  v.Field("childForceExpandHeight", forceExpand_[1]);
  if (v.GetMode() != FieldVisitor::Mode::Write) {
    // Files get the setters' checks.
    float spacing = spacing_;
    RectOffset padding = padding_;
    // Zeroed so that the setters take a loaded non-zero value for a change; comparing 8 with the 8
    // just read, they would return without marking the layout.
    spacing_ = 0;
    padding_ = RectOffset{};
    SetSpacing(spacing);
    SetPadding(padding);
  }
}

}  // namespace engine
