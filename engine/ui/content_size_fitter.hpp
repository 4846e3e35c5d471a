#pragma once
// Sizes its own rectangle, per axis, to the minimum or preferred size that its content reports (the
// layout group and the graphics on its object). A fitter whose size on an axis its parent's layout
// group also sets is refused on that axis with an error naming it (once), and its rectangle is left
// as the group makes it. Fitters that size each other in a cycle are cut off by the rebuild's bound
// on passes (LayoutRebuilder).

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

template <>
struct EnumTraits<FitMode> {
  static EnumNames Names() { return {{0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"}}; }
};

class ContentSizeFitter final : public Component {
 public:
  FitMode HorizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode mode);
  FitMode Fit(int axis) const { return fit_[axis & 1]; }

  // Applies the fit on one axis (the layout rebuild calls it, parents before children).
  void SetLayout(int axis);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }

 private:
  void MarkDirty();
  // Why the fit on `axis` cannot be applied, or nullptr.
  const char* Conflict(int axis) const;

  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  bool reported_[2] = {false, false};
};

}  // namespace engine
