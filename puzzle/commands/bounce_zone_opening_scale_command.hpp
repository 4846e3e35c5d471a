#pragma once
// The bounce of a part that appears: from scale 0 up to a little over its zone scale, then settling
// on it.

#include <memory>

#include "puzzle/commands/i_command.hpp"
#include "puzzle/part/object_scale_system.hpp"

namespace GameModes::Sliced::Core::Commands {

class BounceZoneOpeningScaleCommand : public ::Core::CommandPattern::ICommand {
 public:
  BounceZoneOpeningScaleCommand(std::shared_ptr<ObjectScaleSystem> scaleSystem, float zoneScale, float upScaleTime,
                                float downScaleTime)
      : _scaleSystem(std::move(scaleSystem)), _zoneScale(zoneScale), _upScaleTime(upScaleTime), _downScaleTime(downScaleTime) {}

  // 0 at once; zoneScale + 0.1 over the up time; then zoneScale over the down time.
  void Execute() override {
    if (!_scaleSystem) return;
    _scaleSystem->SetScale(0.0f, 0.0f);
    auto scaleSystem = _scaleSystem;
    float zoneScale = _zoneScale, down = _downScaleTime;
    _scaleSystem->SetScale(_zoneScale + 0.1f, _upScaleTime, [scaleSystem, zoneScale, down] { scaleSystem->SetScale(zoneScale, down); });
  }
  void Undo() override {
    if (_scaleSystem) _scaleSystem->SetScale(0.0f, 0.0f);
  }

 private:
  std::shared_ptr<ObjectScaleSystem> _scaleSystem;
  float _zoneScale;
  float _upScaleTime;
  float _downScaleTime;
};

}  // namespace GameModes::Sliced::Core::Commands
