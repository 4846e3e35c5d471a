#pragma once
// Lines the end view up with the playfield: every object under the game root that has a twin under
// the animation root gives the twin its world position and, where both draw a sprite, its sprite,
// sorting order and layer.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core::Commands {

class CompareAnimationAndGameRootCommand : public ::Core::CommandPattern::ICommand {
 public:
  explicit CompareAnimationAndGameRootCommand(engine::Handle<SlicedObjectRoot> slicedObjectRoot)
      : _slicedObjectRoot(std::move(slicedObjectRoot)) {}

  void Execute() override;
  void Undo() override {}

 private:
  engine::Handle<SlicedObjectRoot> _slicedObjectRoot;
};

}  // namespace GameModes::Sliced::Core::Commands
