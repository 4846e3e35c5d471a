#pragma once
// Puts a part's renderers on the sorting layer "ZoneCell" (waiting in its zone) or "GameCell" (held or
// placed). For a part the follower list is the view's own list, so renderers the view binds later are
// switched too. The picture also keeps one over the views that its enable conditions show.

#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace GameModes::Sliced::Core {

class SortingLayerSystem {
 public:
  using RendererList = std::vector<engine::Handle<engine::SpriteRenderer>>;

  // The layer ids are looked up by name once, here.
  SortingLayerSystem(engine::Handle<engine::SpriteRenderer> mainSpriteRenderer,
                     std::shared_ptr<RendererList> additionalSpriteRenderers);

  void SetZoneOrder() { SetLayer(_zoneLayerId); }
  void SetGameOrder() { SetLayer(_gameLayerId); }
  // A held part is drawn on "GameCell", the same layer as a placed one.
  void SetMovingOrder() { SetLayer(_gameLayerId); }
  // Writes only the renderers whose layer differs; missing renderers are skipped.
  void SetLayer(int layerId);

  int ZoneLayerId() const { return _zoneLayerId; }
  int GameLayerId() const { return _gameLayerId; }

 private:
  engine::Handle<engine::SpriteRenderer> _mainSpriteRenderer;
  std::shared_ptr<RendererList> _additionalSpriteRenderers;
  int _zoneLayerId;
  int _gameLayerId;
};

}  // namespace GameModes::Sliced::Core
