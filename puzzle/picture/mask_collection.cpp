/*
 * Picks the one mask renderer that stands for the picture and colours, switches or fades it. The
 * other operations go through GetMask, so the first of them to run makes the choice, and a mask
 * handed in through SetMask takes precedence over the list while it lives. When no mask can be
 * found they do nothing.
 */
#include "puzzle/picture/mask_collection.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/sprite_tweens.hpp"
#include "kit/yorvo_kit.hpp"
#include "puzzle/part/item_view.hpp"

namespace GameModes::Sliced::Core {

engine::SpriteRenderer* MaskCollection::GetMask() {
  if (auto* cached = _cachedMask.Get()) return cached;
  for (const MaskData& data : _maskData) {
    if (auto* renderer = data.MaskRenderer.Get()) renderer->GetGameObject().SetActive(false);
  }
  const int wanted = YorvoKit::gameConfig().MaskCollectionIndex;
  const MaskData* chosen = nullptr;
  for (const MaskData& data : _maskData) {
    if (data.MaskIndex == wanted) {
      chosen = &data;
      break;
    }
  }
  // With 3 configured and entries numbered 1, 0 and 2, the entry numbered 0 is taken, wherever it
  // stands in the list.
  if (!chosen) {
    for (const MaskData& data : _maskData) {
      if (data.MaskIndex == 0) {
        chosen = &data;
        break;
      }
    }
  }
  // An empty result does not count as a kept choice: the next call switches the masks off and
  // searches again.
  _cachedMask = chosen ? chosen->MaskRenderer : engine::Handle<engine::SpriteRenderer>();
  return _cachedMask.Get();
}

ItemView* MaskCollection::GetMaskItemView() {
  engine::SpriteRenderer* mask = GetMask();
  return mask ? mask->GetComponent<ItemView>() : nullptr;
}

void MaskCollection::SetColor(engine::Color color) {
  engine::SpriteRenderer* mask = GetMask();
  if (!mask) return;
  mask->SetColor(color);
  if (ItemView* view = mask->GetComponent<ItemView>()) {
    for (auto& follower : *view->AdditionalRenderers()) {
      if (auto* r = follower.Get()) r->SetColor(color);
    }
  }
}

void MaskCollection::ActivateMask(bool enable) {
  if (engine::SpriteRenderer* mask = GetMask()) mask->GetGameObject().SetActive(enable);
}

void MaskCollection::DisableMaskSmooth() {
  engine::SpriteRenderer* mask = GetMask();
  if (!mask) return;
  // The fade outlasts this call, so the callback holds a handle and checks it; the mask may be
  // destroyed within the 0.25 s.
  engine::Handle<engine::GameObject> object(&mask->GetGameObject());
  engine::SpriteTweens::FadeTo(*mask, 0.0f, 0.25f).OnComplete(engine::TweenCallback([object] {
    if (auto* go = object.Get()) go->SetActive(false);
  }));
}

void MaskCollection::AddBaseMask(engine::SpriteRenderer* mask, int index) {
  _maskData.clear();
  _maskData.push_back(MaskData{index, engine::Handle<engine::SpriteRenderer>(mask)});
}

}  // namespace GameModes::Sliced::Core
