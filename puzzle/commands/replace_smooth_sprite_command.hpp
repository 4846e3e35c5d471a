#pragma once
// Cross-fades a part to a new sprite: a copy of the part's old look, drawn one order higher, fades out
// over 0.25 s above the new sprite and is then destroyed. It cannot be undone.

#include <memory>
#include <stdexcept>

#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class ReplaceSmoothSpriteCommand : public ::Core::CommandPattern::ICommand {
 public:
  ReplaceSmoothSpriteCommand(engine::Handle<ItemView> itemView, std::shared_ptr<engine::Sprite> spriteToReplace)
      : _itemView(std::move(itemView)), _spriteToReplace(std::move(spriteToReplace)) {}

  void Execute() override;
  void Undo() override { throw std::logic_error("ReplaceSmoothSpriteCommand.Undo is not implemented"); }

 private:
  engine::Handle<ItemView> _itemView;
  std::shared_ptr<engine::Sprite> _spriteToReplace;
};

}  // namespace GameModes::Sliced::Core::Commands
