#pragma once
// Overrides the sizes an element reports to the layout group above it: minimum, preferred and flexible
// width and height (negative: no override; -1 in files), or leaves the element out of its parent's
// layout altogether. Its priority (1 by default) beats images and labels (0).

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/ui/layout_size_source.hpp"

namespace engine {

class LayoutElement final : public Component, public LayoutSizeSource {
 public:
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  // Each setter takes -1 for "no override"; another negative value is refused with an error naming
  // the element and the field, and stored as 0.
  float MinWidth() const { return min_[0]; }
  void SetMinWidth(float v) { Set(min_[0], v, "minWidth"); }
  float MinHeight() const { return min_[1]; }
  void SetMinHeight(float v) { Set(min_[1], v, "minHeight"); }
  float PreferredWidth() const { return preferred_[0]; }
  void SetPreferredWidth(float v) { Set(preferred_[0], v, "preferredWidth"); }
  float PreferredHeight() const { return preferred_[1]; }
  void SetPreferredHeight(float v) { Set(preferred_[1], v, "preferredHeight"); }
  float FlexibleWidth() const { return flexible_[0]; }
  void SetFlexibleWidth(float v) { Set(flexible_[0], v, "flexibleWidth"); }
  float FlexibleHeight() const { return flexible_[1]; }
  void SetFlexibleHeight(float v) { Set(flexible_[1], v, "flexibleHeight"); }
  void SetLayoutPriority(int priority);

  float MinSize(int axis) const override { return min_[axis & 1]; }
  float PreferredSize(int axis) const override { return preferred_[axis & 1]; }
  float FlexibleSize(int axis) const override { return flexible_[axis & 1]; }
  int LayoutPriority() const override { return priority_; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }

 private:
  void Set(float& field, float v, const char* name);
  void MarkDirty();

  bool ignoreLayout_ = false;
  float min_[2] = {-1, -1};
  float preferred_[2] = {-1, -1};
  float flexible_[2] = {-1, -1};
  int priority_ = 1;
};

}  // namespace engine
