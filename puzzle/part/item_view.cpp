/*
 * Treats a main sprite renderer and its followers as one picture when ordering and fading them.
 * The renderers come from serialised fields or from Init, and Awake records the main one's order
 * as the default. The follower list is created once and refilled in place, because the
 * sorting-layer system holds the same list.
 */
#include "puzzle/part/item_view.hpp"

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_tweens.hpp"
#include "engine/tween/tweens.hpp"

namespace GameModes::Sliced::Core {

ItemView::ItemView() : _additionalRenders(std::make_shared<RendererList>()) {}

void ItemView::Awake() {
  // Read once on waking: a renderer bound later by Init does not change the stored default.
  if (auto* main = _spriteRenderer.Get()) _defaultSortingOrder = main->SortingOrder();
}

int ItemView::SortingOrder() const {
  auto* main = _spriteRenderer.Get();
  return main ? main->SortingOrder() : 0;
}

void ItemView::SetSortingOrder(int order) {
  auto* main = _spriteRenderer.Get();
  for (auto& follower : *_additionalRenders) {
    // SortingOrder() must still give the old main order here, so the main renderer is set last.
    // With main 10 and follower 12, a new order of 50 puts the follower at 52.
    if (auto* r = follower.Get()) r->SetSortingOrder(order + (r->SortingOrder() - SortingOrder()));
  }
  if (main) main->SetSortingOrder(order);
}

void ItemView::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (!_spriteRenderer) Init();
  if (auto* main = _spriteRenderer.Get()) main->SetSprite(std::move(sprite));
}

void ItemView::SetPosition(engine::Vector3 position) { GetTransform().SetPosition(position); }

void ItemView::SetZPosition(float z) {
  engine::Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, z});
}

void ItemView::Init() {
  // Clearing first keeps a repeated Init from listing a follower twice.
  _additionalRenders->clear();
  _spriteRenderer = engine::Handle<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
  for (engine::Transform* child : GetTransform().Children()) {
    if (auto* r = child->GetComponent<engine::SpriteRenderer>()) _additionalRenders->emplace_back(r);
  }
}

engine::Task<void> ItemView::Hide() {
  engine::Sequence sequence = engine::Tweens::NewSequence();
  // Appended once and then joined, so the fades run side by side and take 0.3 s together, however
  // many followers there are.
  if (auto* main = _spriteRenderer.Get()) sequence.Append(engine::SpriteTweens::FadeTo(*main, 0.0f, 0.3f));
  for (auto& follower : *_additionalRenders) {
    if (auto* r = follower.Get()) sequence.Join(engine::SpriteTweens::FadeTo(*r, 0.0f, 0.3f));
  }
  // An empty sequence still lasts its (zero) length; the wait below sees it end.
  co_await engine::Tasks::WaitWhile([sequence] { return sequence.IsActive(); }, DestroyCancellationToken());
}

void ItemView::DisableObject() { GetGameObject().SetActive(false); }
void ItemView::EnableObject() { GetGameObject().SetActive(true); }

void ItemView::SetDefaultSortingOrder() { SetSortingOrder(_defaultSortingOrder); }

void ItemView::VisitFields(engine::FieldVisitor& v) {
  v.Field("_spriteRenderer", _spriteRenderer);
  v.Field("_additionalRenders", *_additionalRenders);
}

}  // namespace GameModes::Sliced::Core
