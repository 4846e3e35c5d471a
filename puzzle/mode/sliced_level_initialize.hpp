#pragma once
// The level controller of the mode scene: for every level it destroys the picture on screen (its
// effects reset, the command queue cleared), puts a copy of the new level's picture under its own
// object, builds it while hidden, tells the in-level screen about it and announces "StartLevel". It
// answers "MoveNextLevel" (the mode completes) and "RestartLevel" (the same level again, at stage 0).
// The scene owns it; it owns the picture on screen.

#include <functional>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "puzzle/effects/effect_manager.hpp"
#include "puzzle/picture/sliced_mode_data.hpp"
#include "shell/screen/game_ui_manager.hpp"

namespace Data::Level {
class Level;
class SlicedLevel;
}  // namespace Data::Level

namespace Quelvar::Core::CallEvent {
class CallEvent;
}

namespace GameModes::Sliced::Core {

class SlicedObject;

class SlicedLevelInitialize : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Keeps the four (a level of another kind is kept as none), then destroys the old picture and
  // starts the new one.
  void Init(std::shared_ptr<Data::Level::Level> level, Action onCompleteLevel, std::shared_ptr<SlicedModeData> slicedMode,
            std::shared_ptr<::GameUIManager> gameUIManager);
  void RestartLevel();
  void DestroyLevel();
  // Builds the kept level's picture; without a usable template (logged) nothing is built and no
  // "StartLevel" is raised.
  void StartLevel();
  // The won picture's end animation has played: "CompleteLevel".
  void ShowNextButton();
  // "MoveNextLevel": the mode reports its level complete.
  void CompletePicture();

  SlicedObject* CurrentSlicedObject() const { return _currentSlicedObject.Get(); }

  // Serialised: "_effectManager" (the scene's effect spawner), "_slicedMode".
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<::SlicedGameMode::Effects::EffectManager> _effectManager;
  std::shared_ptr<SlicedModeData> _slicedMode;

 protected:
  // Registers "MoveNextLevel" and "RestartLevel" as the mode scene wakes, before the level can be
  // started and its screen shown: the screen's restart handlers must find the picture rebuilt.
  void Awake() override;

 private:
  engine::Handle<SlicedObject> _currentSlicedObject;
  std::shared_ptr<Data::Level::SlicedLevel> _slicedLevel;
  Action _onCompleteLevel;
  std::shared_ptr<::GameUIManager> _gameUIManager;
  std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> _moveNextLevelEvent;
  std::shared_ptr<Quelvar::Core::CallEvent::CallEvent> _restartLevelEvent;
};

}  // namespace GameModes::Sliced::Core
