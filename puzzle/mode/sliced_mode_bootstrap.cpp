/*
 * Entry point of the mode: it settles which panel manager to use, has the level controller build
 * the picture, and then opens the panels. The controller goes first so that the in-level panel is
 * shown after the picture's systems were bound. A missing controller or manager is logged, and the
 * remaining steps still run.
 */
#include "puzzle/mode/sliced_mode_bootstrap.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/log.hpp"
#include "shell/preloader.hpp"
#include "shell/records/player.hpp"
#include "shell/screen/ui_events.hpp"

namespace GameModes::Sliced::Core {

void SlicedModeBootstrap::VisitFields(engine::FieldVisitor& v) {
  v.Field("_slicedMode", _slicedMode);
  v.Field("_levelController", _levelController);
}

void SlicedModeBootstrap::Init(std::shared_ptr<Data::Level::Level> level) {
  // Without a manager handed over, the one start-up published.
  if (!_gameUIManager) _gameUIManager = Preloader::GameUIManager;
  if (auto* controller = _levelController.Get()) {
    engine::Handle<SlicedModeBootstrap> self(this);
    controller->Init(std::move(level), [self] {
      if (auto* mode = self.Get()) mode->InvokeCompleteGameMode();
    }, _slicedMode, _gameUIManager);
  } else {
    engine::Log::Error("Not found level controller on " + Name());
  }
  if (!_gameUIManager) {
    engine::Log::Warning("Not found GameUIManager for " + Name() + ": no in-level screen is shown");
  } else {
    _gameUIManager->ShowUiPanel("MenuSliced", true);
  }
  UIEvents::InvokeUpdateLevelEvent();
  const int levelToShowRateUs = _slicedMode ? _slicedMode->LevelToShowRateUs() : 0;
  // The next level number is compared: with a threshold of 5, Level() 4 gives 5 and shows the
  // panel, while 3 gives 4 and does not. Without mode data the threshold is 0.
  if (!Game::Data::Player::RateUs() && Game::Data::Player::Level() + 1 >= levelToShowRateUs && _gameUIManager) {
    _gameUIManager->ShowUiPanel("RateUs", false);
  }
}

}  // namespace GameModes::Sliced::Core
