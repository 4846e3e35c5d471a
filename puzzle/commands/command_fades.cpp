/*
 * Sets or tweens renderer alpha for single renderers and for whole parts, and looks up twins by
 * name. The part methods go through ForEachRenderer, so main and followers get the same treatment,
 * and they do nothing for a null view. SetAlpha is a Fade of duration 0.
 */
#include "puzzle/commands/command_fades.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_tweens.hpp"
#include "puzzle/util/transform_extensions.hpp"
#include "puzzle/picture/sliced_object_root.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core::Commands {

namespace {
template <class Fn>
void ForEachRenderer(ItemView& view, Fn&& fn) {
  if (auto* main = view.SpriteRenderer()) fn(*main);
  for (auto& follower : *view.AdditionalRenderers()) {
    if (auto* r = follower.Get()) fn(*r);
  }
}
}  // namespace

engine::Tween CommandFades::Fade(engine::SpriteRenderer& renderer, float alpha, float duration) {
  // A zero or negative duration changes alpha alone, keeps the colour and returns an empty tween.
  if (duration <= 0.0f) {
    engine::Color c = renderer.GetColor();
    c.a = alpha;
    renderer.SetColor(c);
    return {};
  }
  return engine::SpriteTweens::FadeTo(renderer, alpha, duration);
}

void CommandFades::FadeFrom(ItemView* view, float from, float to, float duration) {
  if (!view) return;
  ForEachRenderer(*view, [&](engine::SpriteRenderer& r) {
    // Alpha is set before the object is switched on, so the renderer does not appear at its old
    // alpha first.
    SetAlpha(r, from);
    r.GetGameObject().SetActive(true);
    Fade(r, to, duration);
  });
}

void CommandFades::JumpAndSwitchOff(ItemView* view, float alpha) {
  if (!view) return;
  ForEachRenderer(*view, [&](engine::SpriteRenderer& r) { SetAlpha(r, alpha); });
  // Only the part's own object is switched off here; followers just receive the alpha.
  view->GetGameObject().SetActive(false);
}

engine::Transform* CommandFades::FindTwin(const SlicedObjectRoot* root, const std::string& name) {
  // A missing picture and a picture without an animation root both end as "no twin", so callers
  // need a single null check.
  engine::Transform* animationRoot = root ? root->AnimationRoot() : nullptr;
  if (!animationRoot) return nullptr;
  for (engine::Transform* t : Tools::TransformExtensions::GetAllChildren(*animationRoot)) {
    if (t->Name() == name) return t;
  }
  return nullptr;
}

}  // namespace GameModes::Sliced::Core::Commands
