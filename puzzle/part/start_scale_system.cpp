/*
 * Passes the stored scale and times to the bounce command from Start, so Construct has to be
 * called before then; without a scale system no bounce runs.
 */
#include "puzzle/part/start_scale_system.hpp"

#include <utility>

#include "engine/core/world.hpp"
#include "puzzle/commands/command_manager.hpp"
#include "puzzle/commands/bounce_zone_opening_scale_command.hpp"

namespace GameModes::Sliced::Core {

void StartScaleSystem::Construct(std::shared_ptr<ObjectScaleSystem> scaleSystem, float endScale, float upScaleTime,
                                 float downScaleTime) {
  _scaleSystem = std::move(scaleSystem);
  _endScale = endScale;
  _upScaleTime = upScaleTime;
  _downScaleTime = downScaleTime;
}

void StartScaleSystem::Start() {
  if (_scaleSystem) {
    ::Core::CommandPattern::CommandManager::Run(std::make_shared<Commands::BounceZoneOpeningScaleCommand>(
        _scaleSystem, _endScale, _upScaleTime, _downScaleTime));
  }
  // Removes just this component, with or without a bounce; the part's object stays.
  GetWorld().Destroy(this);
}

}  // namespace GameModes::Sliced::Core
