#pragma once
// Opacity and input switches for a whole UI subtree: the alpha multiplies the alpha of every graphic
// below it, and a non-interactable or non-blocking group lets touches through its elements.

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"

namespace engine {

class CanvasGroup final : public Component {
 public:
  // Kept within 0..1, whatever a file or a tween overshooting its end (an OutBack ease) gave.
  float Alpha() const { return std::clamp(alpha_, 0.0f, 1.0f); }
  void SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  void VisitFields(FieldVisitor& v) override {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
  }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
