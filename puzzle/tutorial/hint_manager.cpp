/*
 * Walks the hand through a list of parts by letting each completion trigger the choice of the next
 * target. InitHints drops the old state, keeps the unfinished parts as candidates, subscribes to
 * the whole list and calls InitStep, which picks a part, creates a marker at its target and hands
 * both transforms to the stage. A completion comes back through CompleteStep and, a frame later,
 * reaches InitStep again. Markers pile up from step to step until Clear removes them together with
 * the subscriptions.
 */
#include "puzzle/tutorial/hint_manager.hpp"

#include <exception>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/placement/available_positions_system.hpp"
#include "puzzle/tutorial/tutorial_stage.hpp"

namespace GameModes::Sliced::Tutorial {

void HintManager::VisitFields(engine::FieldVisitor& v) { v.Field("_tutorialStage", _tutorialStage); }

void HintManager::OnDestroy() { Clear(); }

void HintManager::InitHints(const Core::SharedItemControllers& itemControllers,
                            std::shared_ptr<Core::AvailablePositionsSystem> availablePositionsSystem) {
  Clear();
  // Invalidates routines still waiting from earlier hints: one started under generation 1 finds 2
  // after its frame and leaves.
  ++_generation;
  _availablePositionsSystem = availablePositionsSystem;
  _itemControllers.clear();
  if (itemControllers) {
    for (const Core::ItemTriple& triple : *itemControllers) {
      if (triple.Model && !triple.Model->IsCompleted.Value()) _itemControllers.push_back(Pair{triple.Model, triple.View});
    }
    // Every part of the list, finished or not: a finished one that is placed again moves the hand too.
    for (const Core::ItemTriple& triple : *itemControllers) {
      if (!triple.Model) continue;
      // The same handler is attached and stored, since Clear needs it to detach.
      Handler listener = Handler([this](bool isCompleted) { CompleteStep(isCompleted); }).BoundTo(this);
      triple.Model->IsCompleted.OnValueChanged.Add(listener);
      _subscriptions.push_back(Subscription{triple.Model, listener});
    }
  }
  InitStep();
}

void HintManager::Clear() {
  for (const Subscription& s : _subscriptions) {
    if (auto model = s.Model.lock()) model->IsCompleted.OnValueChanged.Remove(s.Listener);
  }
  _subscriptions.clear();
  // A marker already destroyed, for instance with its parent, gives null here and is skipped.
  for (const auto& marker : _tempObjects) {
    if (engine::GameObject* object = marker.Get()) object->GetWorld().Destroy(object);
  }
  _tempObjects.clear();
}

void HintManager::InitStep() {
  _currentPair = {};
  for (const Pair& pair : _itemControllers) {
    auto model = pair.Model.lock();
    // Completion is read anew at each step, so parts placed out of order are passed over, as are
    // those whose model or view is gone.
    if (model && pair.View.Get() && !model->IsCompleted.Value()) {
      _currentPair = pair;
      break;
    }
  }
  auto model = _currentPair.Model.lock();
  Core::ItemView* view = _currentPair.View.Get();
  if (!model || !view) {
    _currentPair = {};
    if (auto* stage = _tutorialStage.Get()) stage->Disable();
    return;
  }
  engine::Vector3 target = model->EndPosition;
  if (auto positions = _availablePositionsSystem.lock()) {
    if (auto free = positions->GetAvailablePosition(view)) target = *free;
  }
  engine::Transform* parent = view->GetTransform().Parent();
  // Made a sibling of the part, because the target is a local position under the part's parent.
  engine::GameObject* marker = parent ? engine::GameObject::Create("endPos", *parent) : engine::GameObject::Create("endPos");
  marker->GetTransform().SetLocalPosition(target);
  _tempObjects.emplace_back(marker);
  if (auto* stage = _tutorialStage.Get()) stage->Play(&view->GetTransform(), &marker->GetTransform());
}

void HintManager::CompleteStep(bool isCompleted) {
  if (!isCompleted || !IsActiveAndEnabled()) return;
  StartRoutine(NextStepAfterFrame(_generation));
}

engine::Routine HintManager::NextStepAfterFrame(int generation) {
  StepCompleted();
  co_await engine::WaitForNextFrame();
  // A newer InitHints owns the hand now.
  if (generation != _generation) co_return;
  try {
    InitStep();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Exception in complete step ") + e.what());
  }
}

}  // namespace GameModes::Sliced::Tutorial
