/*
 * Runs two kinds of listener on the parts' completion values: a counter on each unfinished part,
 * which measures progress in any order, and one step handler on the part the hand shows, which
 * decides when the hand moves. InitTutorial installs both; OnPartCompleted advances the count and
 * ends the tutorial, while CompleteStep drops the step and has the next one chosen after a frame.
 * LeaveStep and LeaveList detach what was attached, and must run before the list is replaced.
 */
#include "puzzle/tutorial/tutorial_manager.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "puzzle/part/item_model.hpp"
#include "puzzle/part/item_view.hpp"
#include "puzzle/tutorial/tutorial_stage.hpp"
#include "shell/records/player.hpp"

namespace GameModes::Sliced::Tutorial {

void TutorialManager::VisitFields(engine::FieldVisitor& v) { v.Field("_tutorialStage", _tutorialStage); }

void TutorialManager::OnDestroy() { LeaveList(); }

void TutorialManager::InitTutorial(const Core::SharedItemControllers& itemControllers) {
  LeaveList();
  ++_generation;
  _tutorialStepIndex = 0;
  if (!itemControllers || itemControllers->empty()) {
    engine::Log::Warning("Not found parts for the tutorial on " + Name() + ": nothing to show");
    if (auto* stage = _tutorialStage.Get()) stage->Disable();
    return;
  }
  for (const Core::ItemTriple& triple : *itemControllers) _itemControllers.push_back(Part{triple.Model, triple.View, {}});
  InitStep(FirstUnfinished());
  // Counted once per part, in any order; bound to this manager, so a manager gone counts nothing. A
  // part placed before the list was given (the same list given again) is counted already.
  for (int i = 0; i < static_cast<int>(_itemControllers.size()); ++i) {
    Part& part = _itemControllers[i];
    auto model = part.Model.lock();
    // A part whose model is gone counts as placed too, or the total could never be reached. With
    // three parts and one already placed, the count starts at 1 and finishes after two more.
    if (!model || model->IsCompleted.Value()) {
      ++_tutorialStepIndex;
      continue;
    }
    part.Counter = Handler([this, i](bool isCompleted) { OnPartCompleted(i, isCompleted); }).BoundTo(this);
    model->IsCompleted.OnValueChanged.Add(part.Counter);
  }
  // Covers a list with nothing left to place, where no counter would ever fire.
  if (IsFinished()) Finish();
}

void TutorialManager::Finish() {
  Game::Data::Player::CompleteTutorial();
  LeaveStep();
  if (auto* stage = _tutorialStage.Get()) stage->Disable();
}

void TutorialManager::OnPartCompleted(int index, bool isCompleted) {
  if (!isCompleted || index < 0 || index >= static_cast<int>(_itemControllers.size())) return;
  Part& part = _itemControllers[index];
  // Detached at the first placement, so a part that is taken out and placed again is not counted
  // twice.
  if (auto model = part.Model.lock()) model->IsCompleted.OnValueChanged.Remove(part.Counter);
  part.Counter = {};
  ++_tutorialStepIndex;
  StepCompleted();
  if (IsFinished()) Finish();
}

void TutorialManager::InitStep(int index) {
  if (index < 0 || index >= static_cast<int>(_itemControllers.size())) return;
  const Part& part = _itemControllers[index];
  auto model = part.Model.lock();
  Core::ItemView* view = part.View.Get();
  if (!model || !view) return;
  _stepIndex = index;
  // Listens to the shown part alone, so placing another one adds to the count but leaves the hand
  // here.
  _stepHandler = Handler([this, index](bool isCompleted) { CompleteStep(index, isCompleted); }).BoundTo(this);
  model->IsCompleted.OnValueChanged.Add(_stepHandler);

  // The marker of the part's place goes with the picture.
  engine::Transform* parent = view->GetTransform().Parent();
  engine::GameObject* marker = parent ? engine::GameObject::Create("endPos", *parent) : engine::GameObject::Create("endPos");
  marker->GetTransform().SetLocalPosition(model->EndPosition);
  if (auto* stage = _tutorialStage.Get()) stage->Play(&view->GetTransform(), &marker->GetTransform());
}

void TutorialManager::CompleteStep(int index, bool isCompleted) {
  if (!isCompleted || index != _stepIndex) return;
  LeaveStep();
  if (!IsActiveAndEnabled()) return;
  StartRoutine(NextStepAfterFrame(_generation));
}

engine::Routine TutorialManager::NextStepAfterFrame(int generation) {
  co_await engine::WaitForNextFrame();
  // By now the placed part's counter has run too, so after the last part this stops instead of
  // looking for another.
  if (generation != _generation || IsFinished()) co_return;
  InitStep(FirstUnfinished());
}

int TutorialManager::FirstUnfinished() const {
  for (int i = 0; i < static_cast<int>(_itemControllers.size()); ++i) {
    auto model = _itemControllers[i].Model.lock();
    if (model && !model->IsCompleted.Value()) return i;
  }
  return -1;
}

void TutorialManager::LeaveStep() {
  if (_stepIndex >= 0 && _stepIndex < static_cast<int>(_itemControllers.size())) {
    if (auto model = _itemControllers[_stepIndex].Model.lock()) model->IsCompleted.OnValueChanged.Remove(_stepHandler);
  }
  _stepIndex = -1;
  _stepHandler = {};
}

void TutorialManager::LeaveList() {
  // Goes first, since it finds the step's model through _stepIndex in the list cleared below.
  LeaveStep();
  for (Part& part : _itemControllers) {
    if (auto model = part.Model.lock(); model && part.Counter) model->IsCompleted.OnValueChanged.Remove(part.Counter);
  }
  _itemControllers.clear();
}

}  // namespace GameModes::Sliced::Tutorial
