/*
 * Switches a main renderer and its followers between two layers whose ids are resolved at
 * construction. The follower list is shared and walked anew by SetLayer, so a renderer added later
 * changes layer at the next call, not at once.
 */
#include "puzzle/sorting/sorting_layer_system.hpp"

#include <utility>

#include "engine/render/sorting_layer.hpp"

namespace GameModes::Sliced::Core {

// A null list becomes an empty one, so SetLayer can dereference the pointer without a check.
SortingLayerSystem::SortingLayerSystem(engine::Handle<engine::SpriteRenderer> mainSpriteRenderer,
                                       std::shared_ptr<RendererList> additionalSpriteRenderers)
    : _mainSpriteRenderer(std::move(mainSpriteRenderer)),
      _additionalSpriteRenderers(additionalSpriteRenderers ? std::move(additionalSpriteRenderers)
                                                           : std::make_shared<RendererList>()),
      _zoneLayerId(engine::SortingLayer::NameToID("ZoneCell")),
      _gameLayerId(engine::SortingLayer::NameToID("GameCell")) {}

void SortingLayerSystem::SetLayer(int layerId) {
  if (auto* main = _mainSpriteRenderer.Get(); main && main->SortingLayerID() != layerId) main->SetSortingLayerID(layerId);
  if (_additionalSpriteRenderers->empty()) return;
  for (auto& follower : *_additionalSpriteRenderers) {
    if (auto* r = follower.Get(); r && r->SortingLayerID() != layerId) r->SetSortingLayerID(layerId);
  }
}

}  // namespace GameModes::Sliced::Core
