/*
 * Ties a part's input component to the controller's virtual touch operations and cuts the tie
 * again. The constructor subscribes; Dispose and the destructor both go through RemoveHandlers,
 * and Dispose also destroys the collider. The handlers hold a plain pointer to the controller, so
 * they must be gone before it is.
 */
#include "puzzle/part/item_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/placement/movement_system.hpp"
#include "puzzle/part/object_scale_system.hpp"
#include "puzzle/touch/input_mouse_on_collider_system.hpp"

namespace GameModes::Sliced::Core {

namespace {
using Handler = engine::Delegate<void()>;
}

ItemController::ItemController(engine::Handle<ItemView> view, std::shared_ptr<ItemModel> model)
    : View(std::move(view)), Model(std::move(model)) {
  // Works this early because the bound operations and the pick query resolve their virtual call
  // when they run. An event raised before the subclass constructor has finished would still reach
  // the base versions.
  SubscribeInputEvents();
}

ItemController::~ItemController() { RemoveHandlers(); }

void ItemController::SubscribeInputEvents() {
  auto* input = Model ? Model->InputMouseOnColliderSystem.Get() : nullptr;
  if (!input) return;
  // Bound to the virtual operations: a subclass's overrides are the ones that run.
  input->MouseUpEvent.Add(Handler::Bind(this, &ItemController::OnMouseUpLogic));
  input->MouseDownEvent.Add(Handler::Bind(this, &ItemController::OnMouseDownLogic));
  input->MouseDragEvent.Add(Handler::Bind(this, &ItemController::OnMouseDragLogic));
  input->RefusesPick = [this] { return RefusesPickUp(); };
  _answersPickQuery = true;
}

void ItemController::RemoveHandlers() {
  auto* input = Model ? Model->InputMouseOnColliderSystem.Get() : nullptr;
  if (!input) return;
  // Each handler is bound afresh to be found again, so these three bindings must match the ones in
  // SubscribeInputEvents.
  input->MouseUpEvent.Remove(Handler::Bind(this, &ItemController::OnMouseUpLogic));
  input->MouseDownEvent.Remove(Handler::Bind(this, &ItemController::OnMouseDownLogic));
  input->MouseDragEvent.Remove(Handler::Bind(this, &ItemController::OnMouseDragLogic));
  // The query is a single slot, not a list. The flag keeps a second run, such as the destructor
  // after Dispose, from clearing a query that another controller has set in the meantime.
  if (_answersPickQuery) {
    input->RefusesPick = nullptr;
    _answersPickQuery = false;
  }
}

void ItemController::UnsubscribeInputEvents() {
  RemoveHandlers();
  auto* input = Model ? Model->InputMouseOnColliderSystem.Get() : nullptr;
  if (!input) return;
  if (auto* collider = input->GetComponent<engine::Collider>()) input->GetWorld().Destroy(collider);
}

void ItemController::Dispose() { UnsubscribeInputEvents(); }

// A model may lack its systems (one made in code); the steps it lacks are skipped.
void ItemController::OnMouseDownLogic() {
  if (Model->MovementSystem) Model->MovementSystem->OnMouseDown();
  if (Model->ScaleSystem) Model->ScaleSystem->SetScale(Model->MovingScale, 0.25f);
}

void ItemController::OnMouseDragLogic() {
  if (Model->MovementSystem) Model->MovementSystem->OnMouseDrag();
}

void ItemController::OnMouseUpLogic() {}

}  // namespace GameModes::Sliced::Core
