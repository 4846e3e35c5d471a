#pragma once
// The base of the horizontal and vertical layout groups: places the active children of its object's
// rectangle (those with a RectTransform and not ignoring layout) one after the other along its axis,
// inside its padding, with `spacing` between them, aligned by `childAlignment`. With child control on
// an axis it sets the children's sizes from their min / preferred / flexible sizes (surplus space goes
// to flexible children, or with force expand to all); without it, children keep their size and are
// only placed. It reports its own min / preferred / flexible sizes from its children's. Children are
// re-anchored at the group's upper-left corner. Negative spacing or padding is refused with an error
// naming the group and stored as 0.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/ui/layout_size_source.hpp"
#include "engine/ui/rect_offset.hpp"
#include "engine/ui/text_anchor.hpp"

namespace engine {

class RectTransform;

class LayoutGroup : public Component, public LayoutSizeSource {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor anchor);
  bool ChildControlWidth() const { return controlSize_[0]; }
  void SetChildControlWidth(bool on) { SetFlag(controlSize_[0], on); }
  bool ChildControlHeight() const { return controlSize_[1]; }
  void SetChildControlHeight(bool on) { SetFlag(controlSize_[1], on); }
  bool ChildForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool on) { SetFlag(forceExpand_[0], on); }
  bool ChildForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool on) { SetFlag(forceExpand_[1], on); }
  bool ChildControlSize(int axis) const { return controlSize_[axis & 1]; }

  // True for a vertical group (children top to bottom), false for a horizontal one (left to right).
  virtual bool IsVertical() const = 0;

  // LayoutSizeSource: the totals of its children on the axis, worked out by ComputeLayoutInput.
  void ComputeLayoutInput(int axis) override;
  float MinSize(int axis) const override { return totalMin_[axis & 1]; }
  float PreferredSize(int axis) const override { return totalPreferred_[axis & 1]; }
  float FlexibleSize(int axis) const override { return totalFlexible_[axis & 1]; }

  // Places (and with child control sizes) the children on one axis; the rebuild calls it after the
  // sizes of the axis were computed, parents before children.
  void SetLayout(int axis);
  // The size of its rectangle when it was last laid out (the UI system compares it every frame).
  float LaidOutSize(int axis) const { return laidOut_[axis & 1]; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  void SetFlag(bool& flag, bool on);
  void MarkDirty();
  std::vector<RectTransform*> LayoutChildren() const;
  ChildSizes SizesOf(RectTransform& child, int axis) const;
  float AlignmentOn(int axis) const;
  float StartOffset(int axis, float requiredWithoutPadding, float available) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void PlaceChildAlongAxis(RectTransform& child, int axis, float pos);

  RectOffset padding_;
  float spacing_ = 0.0f;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool controlSize_[2] = {true, true};
  bool forceExpand_[2] = {true, true};
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  float laidOut_[2] = {-1, -1};
  // The children and their sizes on each axis as the last ComputeLayoutInput found them; SetLayout of
  // the same axis, which follows it in the rebuild, places from them.
  std::vector<RectTransform*> children_[2];
  std::vector<ChildSizes> childSizes_[2];
};

}  // namespace engine
