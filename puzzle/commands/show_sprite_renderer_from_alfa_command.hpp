#pragma once
// Fades one renderer in over 0.25 s: transparent, switched on, then opaque.

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "puzzle/commands/i_command.hpp"
#include "puzzle/commands/command_fades.hpp"

namespace GameModes::Sliced::Core::Commands {

class ShowSpriteRendererFromAlfaCommand : public ::Core::CommandPattern::ICommand {
 public:
  explicit ShowSpriteRendererFromAlfaCommand(engine::Handle<engine::SpriteRenderer> spriteRenderer)
      : _spriteRenderer(std::move(spriteRenderer)) {}

  void Execute() override {
    auto* r = _spriteRenderer.Get();
    if (!r) return;
    CommandFades::SetAlpha(*r, 0.0f);
    r->GetGameObject().SetActive(true);
    CommandFades::Fade(*r, 1.0f, 0.25f);
  }
  // Opaque at once, and its object switched off.
  void Undo() override {
    auto* r = _spriteRenderer.Get();
    if (!r) return;
    CommandFades::SetAlpha(*r, 1.0f);
    r->GetGameObject().SetActive(false);
  }

 private:
  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace GameModes::Sliced::Core::Commands
