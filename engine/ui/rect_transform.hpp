#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle (or the screen, for a root):
// anchors as fractions of the parent, a pivot as a fraction of itself, and the anchored position and
// size delta in pixels. The offsets are the corners' distances from their anchors. A component beside
// the object's transform; the UI toolkit draws and lays out from it.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/core/math/vector2.hpp"

namespace engine {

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
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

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
  // Its rectangle in screen pixels (origin bottom-left), laid out through its ancestors' rectangles
  // from the screen down; rotation and scale of the transforms are not applied.
  Rect ScreenRect() const;

  void VisitFields(FieldVisitor& v) override;

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
