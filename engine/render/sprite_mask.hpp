#pragma once
// A mask shape: the visible part (alpha above the cutoff) of a sprite at its object's transform.
// Renderers that interact with masks draw only inside (or only outside) the union of the active masks
// whose range holds them. Without a custom range a mask holds every renderer; with one it holds the
// renderers placed after its back limit and up to its front limit in the draw order (layer, then
// order). A mask draws nothing itself.

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteMask : public Component {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  float AlphaCutoff() const { return alphaCutoff_; }
  void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

  bool IsCustomRange() const { return customRange_; }
  void SetCustomRange(bool custom) { customRange_ = custom; }
  int FrontSortingLayerID() const { return frontLayerId_; }
  void SetFrontSortingLayerID(int id) { frontLayerId_ = id; }
  int FrontSortingOrder() const { return frontOrder_; }
  void SetFrontSortingOrder(int order) { frontOrder_ = order; }
  int BackSortingLayerID() const { return backLayerId_; }
  void SetBackSortingLayerID(int id) { backLayerId_ = id; }
  int BackSortingOrder() const { return backOrder_; }
  void SetBackSortingOrder(int order) { backOrder_ = order; }

  // Whether a renderer at (layer's draw order, sorting order) is in this mask's range.
  bool Holds(int layerDrawOrder, int sortingOrder) const;

  // Serialised: "sprite", "alphaCutoff", "isCustomRange", "frontSortingLayer" (name),
  // "frontSortingOrder", "backSortingLayer" (name), "backSortingOrder".
  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float alphaCutoff_ = 0.2f;
  bool customRange_ = false;
  int frontLayerId_ = 0;
  int frontOrder_ = 0;
  int backLayerId_ = 0;
  int backOrder_ = 0;
};

}  // namespace engine
