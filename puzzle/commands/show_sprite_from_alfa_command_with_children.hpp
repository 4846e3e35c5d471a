#pragma once
// Fades a part's renderers (main, then followers) in: each is set transparent, switched on and faded to
// alpha 1. A duration of 0 means 0.25 s.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/commands/command_fades.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class ShowSpriteFromAlfaCommandWithChildren : public ::Core::CommandPattern::ICommand {
 public:
  ShowSpriteFromAlfaCommandWithChildren(engine::Handle<ItemView> itemView, float duration)
      : _itemView(std::move(itemView)), _duration(duration > 0.0f ? duration : 0.25f) {}

  void Execute() override { CommandFades::FadeFrom(_itemView.Get(), 0.0f, 1.0f, _duration); }
  // Opaque at once, and the part's object switched off.
  void Undo() override { CommandFades::JumpAndSwitchOff(_itemView.Get(), 1.0f); }

 private:
  engine::Handle<ItemView> _itemView;
  float _duration;
};

}  // namespace GameModes::Sliced::Core::Commands
