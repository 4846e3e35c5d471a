#pragma once
// Base of everything the compositor draws in the world (sprite renderers, particle systems): the
// sorting layer and order that place it in the draw order, and how it reacts to sprite masks. While
// active and enabled it is registered with the world's render system, which sorts and draws it.
//
// Draw order: sorting layer (the project's layer order), then sorting order (lower first), then the
// distance from the camera (farther first), then creation order.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math/bounds.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/sprite_mask_interaction.hpp"

namespace engine {

class Camera;

class Renderer : public Component {
 public:
  int SortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id) { sortingLayerId_ = id; }
  // The name of its layer; empty when the id names no layer.
  std::string SortingLayerName() const;
  // An unknown name puts it on "Default" (logged).
  void SetSortingLayerName(const std::string& name);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  SpriteMaskInteraction MaskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

  // A renderer under a UI canvas is drawn by that canvas (a screen overlay, through Draw with the
  // canvas's view) and left out of the cameras' world pass.
  bool DrawnByOverlay() const { return drawnByOverlay_; }
  void SetDrawnByOverlay(bool byOverlay) { drawnByOverlay_ = byOverlay; }

  // Whether this camera draws it at all (a UI canvas shows only to its own camera).
  virtual bool VisibleTo(const Camera& /*camera*/) const { return true; }

  // The axis-aligned box it covers in the world.
  virtual Bounds GetBounds() const = 0;
  // Draws itself; called by the render system in draw order, only while active and enabled.
  virtual void Draw(const RenderContext& context) = 0;
  // True when Draw draws only through RenderContext::DrawSprite and its result does not depend on
  // the clip: the render system then calls it once per render, keeps its quads, and may draw them
  // band by band on several threads. Otherwise (the default) Draw is called for every band of rows,
  // on the main thread, with that band's clip, and the frame's bands are drawn on the main thread.
  virtual bool RecordsQuads() const { return false; }

  // Serialised: "sortingLayer" (by name), "sortingOrder", "maskInteraction".
  void VisitFields(FieldVisitor& v) override;

 protected:
  // Subclasses that override these call the base.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  int sortingLayerId_ = 0;
  int sortingOrder_ = 0;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
  bool drawnByOverlay_ = false;
  int registryIndex_ = -1;
};

}  // namespace engine
