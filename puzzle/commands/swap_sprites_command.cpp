/*
 * Exchanges the sprites of two twins, looked up by the names of their parts; the names stay put,
 * so a second call finds the same objects and restores them.
 */
#include "puzzle/commands/swap_sprites_command.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "puzzle/commands/command_fades.hpp"

namespace GameModes::Sliced::Core::Commands {

void SwapSpritesCommand::Swap() {
  ItemView* first = _firstView.Get();
  ItemView* second = _secondView.Get();
  if (!first || !second) return;
  engine::Transform* a = CommandFades::FindTwin(_slicedObjectRoot.Get(), first->Name());
  engine::Transform* b = CommandFades::FindTwin(_slicedObjectRoot.Get(), second->Name());
  auto* ra = a ? a->GetComponent<engine::SpriteRenderer>() : nullptr;
  auto* rb = b ? b->GetComponent<engine::SpriteRenderer>() : nullptr;
  // A missing twin leaves its renderer null too, so this test covers both cases.
  if (!ra || !rb) return;
  auto sprite = ra->GetSprite();
  ra->SetSprite(rb->GetSprite());
  rb->SetSprite(std::move(sprite));
}

}  // namespace GameModes::Sliced::Core::Commands
