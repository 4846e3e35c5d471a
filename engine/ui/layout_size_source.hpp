#pragma once
// What an element tells the layout about its size, per axis (0 width, 1 height): a minimum, a preferred
// and a flexible size, each negative when it has no preference. Layout groups, layout elements,
// images and labels implement it; the layout asks every enabled source on an object and, per value,
// takes the one of highest LayoutPriority that gives one (the largest among equal priorities).
// ComputeLayoutInput(axis) runs first, children before parents, the width pass before the height pass,
// so a wrapping label can measure its height for the width the layout gave it.

namespace engine {

class LayoutSizeSource {
 public:
  virtual ~LayoutSizeSource() = default;
  virtual void ComputeLayoutInput(int /*axis*/) {}
  virtual float MinSize(int /*axis*/) const { return -1.0f; }
  virtual float PreferredSize(int /*axis*/) const { return -1.0f; }
  virtual float FlexibleSize(int /*axis*/) const { return -1.0f; }
  virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine
