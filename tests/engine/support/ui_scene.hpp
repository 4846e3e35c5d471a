#pragma once
// A small UI test bench: a world with a small screen, a camera, and helpers that make canvases and
// rectangles with graphics by their pixel rectangles; and colour checks on the rendered screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace testsupport {

inline engine::WorldOptions UiWorldOptions(int width, int height) {
  engine::WorldOptions options;
  options.screen.width = width;
  options.screen.height = height;
  options.screen.safeArea = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  return options;
}

struct UiScene {
  engine::World world;
  engine::Camera* camera = nullptr;

  explicit UiScene(int width = 40, int height = 40) : world(UiWorldOptions(width, height)) {
    auto* cam = world.CreateGameObject("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(height / 2.0f);  // one world unit per pixel
    camera->SetBackgroundColor(engine::Color::Black());
  }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr) {
    auto* go = parent ? engine::GameObject::Create(name, *parent) : world.CreateGameObject(name);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // A nested canvas fills its parent (a root one is the whole screen anyway).
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }

  // A child rectangle anchored at its parent's lower-left corner: x, y, width, height in units.
  static engine::RectTransform* MakeRect(engine::Transform& parent, const std::string& name, float x, float y, float w,
                                         float h) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({w, h});
    return rect;
  }
  template <class G = engine::Graphic>
  static G* MakePanel(engine::Transform& parent, const std::string& name, float x, float y, float w, float h,
                      engine::Color color) {
    auto* rect = MakeRect(parent, name, x, y, w, h);
    auto* g = rect->GetGameObject().AddComponent<G>();
    g->SetColor(color);
    return g;
  }

  const engine::Framebuffer& Render() { return engine::RenderSystem::Of(world).RenderScreen(); }
  // Pixel at x, y from the screen's bottom-left corner (the UI's convention).
  engine::Color At(int x, int y) {
    const engine::Framebuffer& fb = engine::RenderSystem::Of(world).Screen();
    return fb.GetPixel(x, fb.Height() - 1 - y);
  }
};

inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance = 0.02f) {
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}

}  // namespace testsupport
