#pragma once
// What the fade and twin commands share: the renderer's alpha towards a value over a time (a time of
// 0 sets it at once); the same for a part's renderers, main first, then its followers (missing ones
// skipped); and the twin of a part, the first transform of its name anywhere under the picture's
// animation root (depth first, in child order).

#include <string>

#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"

namespace GameModes::Sliced::Core {
class ItemView;
class SlicedObjectRoot;
}  // namespace GameModes::Sliced::Core

namespace GameModes::Sliced::Core::Commands {

struct CommandFades {
  static engine::Tween Fade(engine::SpriteRenderer& renderer, float alpha, float duration);
  static void SetAlpha(engine::SpriteRenderer& renderer, float alpha) { Fade(renderer, alpha, 0.0f); }
  // Each renderer of the part: alpha `from`, its object switched on, then faded to `to`.
  static void FadeFrom(ItemView* view, float from, float to, float duration);
  // Each renderer of the part at `alpha` at once, then the part's object switched off.
  static void JumpAndSwitchOff(ItemView* view, float alpha);
  static engine::Transform* FindTwin(const SlicedObjectRoot* root, const std::string& name);
};

}  // namespace GameModes::Sliced::Core::Commands
