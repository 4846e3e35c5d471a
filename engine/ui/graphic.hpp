#pragma once
// The base of every drawable UI element (images, raw images, labels derive from it): its tint colour,
// whether it takes pointer hits, the state tint of a selectable over it, and the quads it draws inside
// its rectangle. Its canvas draws it in
// the tree's order (parents before children, siblings in order) with the alpha of the canvas groups
// above it multiplied in. A component beside the object's RectTransform.

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/math/color.hpp"
#include "engine/core/math/rect.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color);
  // Whether pointer hits find it (the ray caster's business; drawing ignores it). A raycast target
  // takes taps and keeps them from what lies below; switched off, pointers pass through it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The colour a selectable's transition lays over this graphic for its state (white when none):
  // multiplied into every quad it draws, kept apart from its colour so that the element's own colour
  // and its tweens stay as they are. Not saved.
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color tint) {
    if (tint == stateTint_) return;
    stateTint_ = tint;
    SetVerticesDirty();
  }

  RectTransform* GetRectTransform() const;
  // The nearest canvas on this object or above it; nullptr outside every canvas (then it is not drawn).
  Canvas* GetCanvas() const;

  // Fills `mesh` with what it draws inside `rect` (its rectangle in local space, canvas units). The
  // canvas calls it at every draw; the colour given to quads is final except for the canvas groups'
  // alpha. The base draws the rectangle in its colour.
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect);

  // Tells the toolkit that what it draws changed (a new sprite, text, fill); setters call it.
  void SetVerticesDirty();
  // Tells the layout above it that its preferred size may have changed.
  void SetLayoutDirty();

  // A white texture for untextured quads, with the texel rectangle to sample: the inner texels, so
  // that bilinear sampling never reaches the transparent border and stretched edges stay solid.
  static const Texture& WhiteTexture();
  static Rect WhiteTexels() { return Rect(1, 1, 2, 2); }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override { SetLayoutDirty(); }
  void OnDisable() override { SetLayoutDirty(); }

 private:
  Color color_{1, 1, 1, 1};
  Color stateTint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

}  // namespace engine
