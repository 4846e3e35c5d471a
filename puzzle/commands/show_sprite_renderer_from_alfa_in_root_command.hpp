#pragma once
// Fades in, over 0.25 s, the renderer of the first object of a name under the picture's animation root
// (the twin of a view that an enable condition shows). Nothing when there is no such object.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/commands/command_fades.hpp"
#include "puzzle/commands/show_sprite_renderer_from_alfa_command.hpp"
#include "puzzle/picture/sliced_object_root.hpp"

namespace GameModes::Sliced::Core::Commands {

class ShowSpriteRendererFromAlfaInRootCommand : public ::Core::CommandPattern::ICommand {
 public:
  ShowSpriteRendererFromAlfaInRootCommand(engine::Handle<SlicedObjectRoot> root, std::string itemName)
      : _root(std::move(root)), _itemName(std::move(itemName)) {}

  void Execute() override {
    engine::Transform* twin = CommandFades::FindTwin(_root.Get(), _itemName);
    if (!twin) return;
    _spriteRenderer = engine::Handle<engine::SpriteRenderer>(twin->GetComponent<engine::SpriteRenderer>());
    ShowSpriteRendererFromAlfaCommand(_spriteRenderer).Execute();
  }
  // As the plain fade-in's undo, on the renderer found by Execute.
  void Undo() override { ShowSpriteRendererFromAlfaCommand(_spriteRenderer).Undo(); }

 private:
  engine::Handle<SlicedObjectRoot> _root;
  std::string _itemName;
  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace GameModes::Sliced::Core::Commands
