#pragma once
// The base of the UI controls a pointer works (button, toggle, slider, input field): it follows the
// pointer's enter, exit, down and up and the event system's selection, decides its SelectionState,
// and shows the state through its transition on a target graphic: a colour tint laid over the
// graphic, a sprite of its own per state on a target image, or nothing. A subclass changes what a state change does by overriding DoStateTransition
// (calling the base keeps the tint). Not interactable, or under a canvas group that is not, it is
// Disabled and ignores presses. A component of the control's object; the target graphic is held by
// a handle.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/events/pointer_hover_handler.hpp"
#include "engine/ui/events/pointer_press_handler.hpp"
#include "engine/ui/events/select_handler.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectables/color_block.hpp"
#include "engine/ui/selectables/selection_state.hpp"
#include "engine/ui/selectables/sprite_state.hpp"

namespace engine {

class Selectable : public Component, public PointerHoverHandler, public PointerPressHandler, public SelectHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };

  // Its own switch; see IsInteractable for the groups above.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Its own switch, and no enabled canvas group at or above its object that is not interactable.
  bool IsInteractable() const;

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition transition);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& Sprites() const { return sprites_; }
  void SetSprites(const SpriteState& sprites);
  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  SelectionState CurrentSelectionState() const { return state_; }
  // Makes it the event system's selection.
  void Select();

  void OnPointerEnter(const PointerEventData& eventData) override;
  void OnPointerExit(const PointerEventData& eventData) override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  // Called when the state changes (and at once, `instant`, when the control is enabled): shows
  // `state`. The base applies the colour tint (fading over the colour block's fade time unless
  // `instant`) or swaps the target image's sprite. An override that calls the base keeps that.
  virtual void DoStateTransition(SelectionState state, bool instant);

  // The state its flags and interactability give now.
  SelectionState ComputeState() const;
  // Moves to ComputeState() and shows it when it differs from the current one.
  void EvaluateState();
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  bool HasSelection() const { return selected_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas groups above it switching interactability. A subclass that overrides it calls it.
  void Update() override;

 private:
  Color TintFor(SelectionState state) const;
  void SwapSprite(SelectionState state);

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState sprites_;
  Handle<Graphic> targetGraphic_;
  // The image's own sprite, and the one the swap last put on it: a sprite set by anyone else since
  // then is taken as the image's own.
  std::shared_ptr<Sprite> ownSprite_;
  std::shared_ptr<Sprite> swappedSprite_;
  SelectionState state_ = SelectionState::Normal;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
  Tween fade_;
};

template <>
struct EnumTraits<Selectable::Transition> {
  static EnumNames Names() { return {{0, "None"}, {1, "ColorTint"}, {2, "SpriteSwap"}}; }
};

}  // namespace engine
