/*
 * Runs the life of one picture at a time in the mode scene. Init keeps the level and its helpers,
 * and both Init and RestartLevel then tear down the old picture before building from the kept
 * level. StartLevel checks the template, copies it, starts its build, binds the screen to its
 * systems and raises the start event last. The picture's end comes back through OnComplete, and
 * the move to the next level goes out through the callback given to Init.
 */
#include "puzzle/mode/sliced_level_initialize.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/assets/prefab.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "framework/call_event/call_event.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"
#include "puzzle/stages/sequence_system.hpp"
#include "shell/data/sliced_level.hpp"
#include "shell/type_call_event_commands.hpp"

namespace GameModes::Sliced::Core {

using Quelvar::Core::CallEvent::CallEvent;

void SlicedLevelInitialize::VisitFields(engine::FieldVisitor& v) {
  v.Field("_effectManager", _effectManager);
  v.Field("_slicedMode", _slicedMode);
}

void SlicedLevelInitialize::Awake() {
  _moveNextLevelEvent = std::make_shared<CallEvent>();
  // Both events call back into this object and are held in members.
  _moveNextLevelEvent->Init(TypeCallEventCommands::MoveNextLevel,
                            CallEvent::PlainAction::Bind(this, &SlicedLevelInitialize::CompletePicture));
  _restartLevelEvent = std::make_shared<CallEvent>();
  _restartLevelEvent->Init(TypeCallEventCommands::RestartLevel,
                           CallEvent::PlainAction::Bind(this, &SlicedLevelInitialize::RestartLevel));
}

void SlicedLevelInitialize::Init(std::shared_ptr<Data::Level::Level> level, Action onCompleteLevel,
                                 std::shared_ptr<SlicedModeData> slicedMode, std::shared_ptr<::GameUIManager> gameUIManager) {
  // The cast gives null for a level of another kind, and also for a null level, which is not
  // logged here. Either way the old picture is still destroyed and StartLevel then reports that
  // there is nothing to start.
  _slicedLevel = std::dynamic_pointer_cast<Data::Level::SlicedLevel>(level);
  if (level && !_slicedLevel) engine::Log::Error("The level handed to the puzzle mode is not a SlicedLevel");
  _onCompleteLevel = std::move(onCompleteLevel);
  _slicedMode = std::move(slicedMode);
  _gameUIManager = std::move(gameUIManager);
  DestroyLevel();
  StartLevel();
}

void SlicedLevelInitialize::RestartLevel() {
  DestroyLevel();
  StartLevel();
}

// Does nothing without a picture, so it can run before the first level or twice in a row; effects
// and queue are then left as they are.
void SlicedLevelInitialize::DestroyLevel() {
  SlicedObject* picture = _currentSlicedObject.Get();
  _currentSlicedObject = {};
  if (!picture) return;
  // The handler comes off first, so the outgoing picture can no longer announce a completed level
  // during the teardown.
  picture->OnComplete.Remove(this, &SlicedLevelInitialize::ShowNextButton);
  if (auto* effects = _effectManager.Get()) effects->Reset();
  // Queued commands belong to the old picture's parts, so they are dropped before its object is
  // destroyed.
  if (auto* commands = ::Core::CommandPattern::CommandManager::Instance()) commands->Clear();
  GetWorld().Destroy(&picture->GetGameObject());
}

void SlicedLevelInitialize::StartLevel() {
  if (!_slicedLevel) {
    engine::Log::Error("No exist level to start in " + Name());
    return;
  }
  std::shared_ptr<engine::Prefab> prefab = _slicedLevel->SlicedObject();
  if (!prefab) return;  // the level names its template and each rule it broke in the log
  // Checked on the template, before anything is copied, so a refused level leaves no object in the
  // scene. The dereference relies on the level handing out only templates with a SlicedObject on
  // the root.
  auto problems = SlicedObjectLoader::ValidateEffects(*prefab->GetComponent<SlicedObject>(), _effectManager.Get(),
                                                      _slicedLevel->slicedObject + ".prefab");
  if (!problems.empty()) {
    for (const std::string& problem : problems) engine::Log::Error(problem);
    engine::Log::Error("The level " + _slicedLevel->Name() + " is refused: its picture names effects the mode scene lacks");
    return;
  }
  engine::GameObject* copy = engine::Instantiate(prefab, &GetTransform());
  auto* picture = copy ? copy->GetComponent<SlicedObject>() : nullptr;
  if (!picture) {
    engine::Log::Error("The level " + _slicedLevel->Name() + " did not copy");
    if (copy) GetWorld().Destroy(copy);
    return;
  }
  _currentSlicedObject = engine::Handle<SlicedObject>(picture);
  // Subscribed before Init so that the handler is in place whenever the picture finishes;
  // DestroyLevel takes it off again.
  picture->OnComplete.Add(this, &SlicedLevelInitialize::ShowNextButton);
  copy->SetActive(false);
  // The animator is optional. It gets the level's name before the build starts.
  if (auto* animator = copy->GetComponent<Game::Animation::LevelAnimator>()) animator->ActiveLevelName = _slicedLevel->Name();
  picture->Init(_effectManager.Get(), _slicedMode).Forget();

  if (_gameUIManager) {
    // The systems are read from the picture right after Init has been called, without waiting for
    // the build to end, so Init must have made them by the time it first returns.
    _gameUIManager->BindSequenceSystem(picture->SequenceSystem());
    _gameUIManager->BindAvailablePositionsSystem(picture->AvailablePositionsSystem());
    // The parts are bound directly only for a picture without stages: with a sequence length of 3
    // this is skipped, with 0 or no sequence system it runs.
    if (!picture->SequenceSystem() || picture->SequenceSystem()->SequenceLength() == 0) {
      _gameUIManager->BindParts(picture->ItemControllers());
    }
  }
  // Raised last, when the current picture is set and the screen is bound, so listeners find both
  // in place.
  CallEvent::Execute(TypeCallEventCommands::StartLevel, "");
}

void SlicedLevelInitialize::ShowNextButton() { CallEvent::Execute(TypeCallEventCommands::CompleteLevel, ""); }

void SlicedLevelInitialize::CompletePicture() {
  if (_onCompleteLevel) _onCompleteLevel();
}

}  // namespace GameModes::Sliced::Core
