#pragma once
// Fades a part's renderers (main, then followers) out: each is set opaque, switched on and faded to
// alpha 0; the objects stay on. A duration of 0 means 0.25 s.

#include "engine/core/handle.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/commands/command_fades.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

class HideSpriteToAlfaWithChildren : public ::Core::CommandPattern::ICommand {
 public:
  HideSpriteToAlfaWithChildren(engine::Handle<ItemView> itemView, float duration)
      : _itemView(std::move(itemView)), _duration(duration > 0.0f ? duration : 0.25f) {}

  void Execute() override { CommandFades::FadeFrom(_itemView.Get(), 1.0f, 0.0f, _duration); }
  // Transparent at once, and the part's object switched off.
  void Undo() override { CommandFades::JumpAndSwitchOff(_itemView.Get(), 0.0f); }

 private:
  engine::Handle<ItemView> _itemView;
  float _duration;
};

}  // namespace GameModes::Sliced::Core::Commands
