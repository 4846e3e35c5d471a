#pragma once
// The lit extent of what a camera of its own sees on black, for tests of how large something is
// drawn: a 100 x 100 pixel target over an orthographic view of half-height `orthographicSize` units
// around the origin; pixels whose red is at least one half count as lit.

#include <algorithm>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_texture.hpp"

namespace enginetest {

struct LitExtent {
  int width = 0, height = 0;
};

inline LitExtent DrawnExtent(engine::World& world, float orthographicSize) {
  auto* camObject = engine::GameObject::Create("extent camera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(orthographicSize);
  camera->SetBackgroundColor(engine::Color::Black());
  auto target = std::make_shared<engine::RenderTexture>(100, 100);
  camera->SetTargetTexture(target);
  camera->Render();
  int minX = 100, maxX = -1, minY = 100, maxY = -1;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (target->Surface().GetPixel(x, y).r < 0.5f) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  world.Destroy(camObject);
  return maxX < 0 ? LitExtent{} : LitExtent{maxX - minX + 1, maxY - minY + 1};
}

}  // namespace enginetest
