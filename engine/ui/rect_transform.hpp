#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (or the screen, for a root):
// anchors as fractions of the parent, a pivot as a fraction of itself, and the anchored position and
// size delta in canvas units (pixels over the canvas's scale factor; pixels outside a canvas). The
// offsets are the corners' distances from their anchors. A root canvas's rectangle is the canvas's
// whole surface, whatever its fields say. The object's transform adds its local rotation (about z)
// and scale about the pivot, and its local x-y position as an offset; objects without a rectangle
// in between pass their parent's space through unchanged. A component beside the object's
// transform; the UI toolkit draws and lays out from it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"
#include "engine/render/affine2d.hpp"

namespace engine {

class LayoutSizeSource;

class RectTransform final : public Component {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  // Changing the size marks the layout dirty (the parent's group and fitters rebuild before drawing).
  void SetSizeDelta(Vector2 v);
  // Sets the size along one axis (0 x, 1 y) to `size` units, whatever the anchors: the size delta
  // takes up the difference from the anchored span. Layout groups and fitters size through it.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's from the
  // upper-right anchor. Setting one moves that corner only.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The parent's rectangle: the nearest ancestor's RectTransform, else the whole screen.
  Rect ParentRect() const;
  // This element's rectangle in its own space: the pivot at the origin.
  Rect GetRect() const;
  // Its local space (canvas units, pivot at the origin, y up) to its parent rectangle's local space
  // (for a root canvas: the canvas's units from its bottom-left corner; for a rectangle outside any
  // rectangle: screen pixels).
  Affine2D LocalToParentSpace() const;
  // The same two, given the parent's rectangle (tree walks pass it down instead of climbing).
  Rect RectIn(const Rect& parentRect) const;
  Affine2D LocalToParentSpace(const Rect& parentRect) const;
  // Its local space to screen pixels (origin bottom-left, y up), through its canvas's scale factor.
  Affine2D LocalToScreen() const;
  // The screen-pixel box around its rectangle as drawn (rotation and scale applied).
  Rect ScreenRect() const;
  // Whether a screen point (pixels, origin bottom-left) lies inside its rectangle as drawn.
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  // Layout: marks the layout that this element belongs to for a rebuild before the next draw.
  void MarkLayoutDirty();

  void VisitFields(FieldVisitor& v) override;

 protected:
  // Appearing or going away changes the layout of the group above.
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};

  // The size sources of its object, gathered once per layout rebuild (`layoutSerial_` names it).
  friend class LayoutRebuilder;
  unsigned layoutSerial_ = 0;
  std::vector<LayoutSizeSource*> layoutSources_;
};

}  // namespace engine
