#pragma once
// Fades in, over 0.25 s, the renderer of the first object of a name under the picture's animation root
// (the twin of a view that an enable condition shows). Nothing when there is no such object.

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/Scripts/Core/CommandPattern/i_command.hpp"
#include "puzzle/Scripts/SlicedGameMode/Core/Commands/command_fades.hpp"
#include "puzzle/Scripts/SlicedGameMode/Core/SlicedObject/sliced_object_root.hpp"

namespace GameModes::Sliced::Core::Commands {

class ShowSpriteRendererFromAlfaInRootCommand : public ::Core::CommandPattern::ICommand {
 public:
  ShowSpriteRendererFromAlfaInRootCommand(engine::Handle<SlicedObjectRoot> root, std::string itemName)
      : _root(std::move(root)), _itemName(std::move(itemName)) {}

  void Execute() override {
    engine::Transform* twin = CommandFades::FindTwin(_root.Get(), _itemName);
    if (!twin) return;
    _spriteRenderer = engine::Handle<engine::SpriteRenderer>(twin->GetComponent<engine::SpriteRenderer>());
    auto* r = _spriteRenderer.Get();
    if (!r) return;
    CommandFades::SetAlpha(*r, 0.0f);
    r->GetGameObject().SetActive(true);
    CommandFades::Fade(*r, 1.0f, 0.25f);
  }
  void Undo() override {
    auto* r = _spriteRenderer.Get();
    if (!r) return;
    CommandFades::SetAlpha(*r, 1.0f);
    r->GetGameObject().SetActive(false);
  }

 private:
  engine::Handle<SlicedObjectRoot> _root;
  std::string _itemName;
  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace GameModes::Sliced::Core::Commands
