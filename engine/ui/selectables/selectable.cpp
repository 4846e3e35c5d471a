/*
 * Turns pointer, selection and interactable flags into one state and shows that state on a target
 * graphic by tint or sprite. Event handlers only set flags and call EvaluateState, which starts a
 * transition when the computed state differs from the current one. Setters that change the look
 * instead reapply the current state at once. Update evaluates again each frame, which catches
 * changes such as a canvas group above being switched off.
 */
#include "engine/ui/selectables/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/image.hpp"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (IsActiveAndEnabled()) EvaluateState();
}

// Walks from this object to the root; one enabled group that is not interactable is enough to
// block the control, while disabled groups are ignored.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (group && group->Enabled() && !group->Interactable()) return false;
    }
  }
  return true;
}

void Selectable::SetTransition(Transition transition) {
  // The image gets its own sprite back when the swap stops.
  if (transition_ == Transition::SpriteSwap && transition != Transition::SpriteSwap) SwapSprite(SelectionState::Normal);
  transition_ = transition;
  if (IsActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  if (IsActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetSprites(const SpriteState& sprites) {
  sprites_ = sprites;
  if (IsActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = Handle<Graphic>(graphic);
  if (IsActiveAndEnabled()) DoStateTransition(state_, true);
}

void Selectable::Select() {
  if (IsActiveAndEnabled()) EventSystem::Of(GetWorld()).SetSelectedObject(&GetGameObject());
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  EvaluateState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  EvaluateState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;  // first, so that the selection below already shows as Pressed
  Select();
  EvaluateState();
}

// Clears the flag even when the control is no longer interactable, so a press cannot outlast its
// release.
void Selectable::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
  EvaluateState();
}

void Selectable::OnSelect() {
  selected_ = true;
  EvaluateState();
}

void Selectable::OnDeselect() {
  selected_ = false;
  EvaluateState();
}

// The order of the tests sets the priority. A press dragged off the control leaves Pressed,
// usually for Selected since pressing selects it, and returns to Pressed if the pointer comes back
// while down.
SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateState() {
  SelectionState next = ComputeState();
  if (next == state_) return;
  state_ = next;
  DoStateTransition(state_, false);
}

void Selectable::Awake() {
  // A control without a target set shows its state on the graphic of its own object.
  if (!targetGraphic_.Raw()) targetGraphic_ = Handle<Graphic>(GetComponent<Graphic>());
}

// The flags may have changed while disabled, so the state is computed afresh and shown without a
// fade.
void Selectable::OnEnable() {
  state_ = ComputeState();
  DoStateTransition(state_, true);
}

void Selectable::OnDisable() {
  // A control switched off forgets the pointer; it shows its plain look again when it comes back.
  pointerInside_ = false;
  pointerDown_ = false;
  // The fade must stop before the tint is reset, or it would go on writing over the white.
  fade_.Kill();
  if (Graphic* g = targetGraphic_.Get(); g && transition_ == Transition::ColorTint) g->SetStateTint({1, 1, 1, 1});
  if (transition_ == Transition::SpriteSwap) SwapSprite(SelectionState::Normal);
}

void Selectable::Update() { EvaluateState(); }

Color Selectable::TintFor(SelectionState state) const {
  // Starting from the normal colour also covers a value outside the listed states.
  Color c = colors_.normalColor;
  switch (state) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  return c * colors_.colorMultiplier;
}

void Selectable::SwapSprite(SelectionState state) {
  auto* image = dynamic_cast<Image*>(targetGraphic_.Get());
  if (!image) return;
  // A sprite other than the last one placed here was set from outside, so it becomes the image's
  // own. If the image holds A and shows P while pressed, and code sets B meanwhile, the next swap
  // records B and Normal shows B.
  if (image->GetSprite() != swappedSprite_) ownSprite_ = image->GetSprite();
  std::shared_ptr<Sprite> sprite;
  switch (state) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: sprite = sprites_.highlightedSprite; break;
    case SelectionState::Pressed: sprite = sprites_.pressedSprite; break;
    case SelectionState::Selected: sprite = sprites_.selectedSprite; break;
    case SelectionState::Disabled: sprite = sprites_.disabledSprite; break;
  }
  // A state without a sprite falls back to the image's own, as Normal does.
  swappedSprite_ = sprite ? sprite : ownSprite_;
  image->SetSprite(swappedSprite_);
}

// A sprite swap is immediate and ignores `instant`. For tints, the running fade is killed first so
// that two fades never drive the same graphic; a fade duration of zero or less sets the tint
// directly.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition_ == Transition::SpriteSwap) {
    SwapSprite(state);
    return;
  }
  Graphic* graphic = targetGraphic_.Get();
  if (!graphic || transition_ != Transition::ColorTint) return;
  fade_.Kill();
  Color tint = TintFor(state);
  if (instant || colors_.fadeDuration <= 0.0f) {
    graphic->SetStateTint(tint);
    return;
  }
  // UI fades run on real time, so a paused game (time scale 0) still shows its buttons respond.
  fade_ = Tweens::ColorTo(graphic, &Graphic::StateTint, &Graphic::SetStateTint, tint, colors_.fadeDuration)
              .SetIgnoreTimeScale();
}

void Selectable::VisitFields(FieldVisitor& v) {
  v.Field("interactable", interactable_);
  v.Field("transition", transition_);
  v.Field("colors", colors_);
  v.Field("sprites", sprites_);
  v.Field("targetGraphic", targetGraphic_);
}

}  // namespace engine
