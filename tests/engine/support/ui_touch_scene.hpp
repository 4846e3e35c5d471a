#pragma once
// Builds small UI scenes for the UI tests: canvases with ray casters, and rectangles with graphics
// placed in screen pixels (a 540 x 960 screen unless told otherwise), plus scripted touches stepped
// frame by frame.

#include <memory>
#include <string>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace enginetest {

inline engine::WorldOptions TouchSceneOptions(int width, int height) {
  engine::WorldOptions options;
  options.screen.width = width;
  options.screen.height = height;
  options.screen.safeArea = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  return options;
}

struct UiTouchScene {
  engine::World world;
  std::shared_ptr<engine::InputScript> script = std::make_shared<engine::InputScript>();

  explicit UiTouchScene(int width = 540, int height = 960) : world(TouchSceneOptions(width, height)) {
    engine::InputSystem::Of(world).AddSource(script);
  }

  // A screen-wide canvas with a ray caster.
  engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* go = world.CreateGameObject(name);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
  }

  // A rectangle of the given screen-pixel corner and size inside a screen-wide parent (anchored at
  // the parent's lower-left corner), with a graphic.
  engine::GameObject* Element(engine::GameObject* parent, const std::string& name, float x, float y, float w, float h,
                              bool withGraphic = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->GetTransform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    const engine::Rect p = parent->GetComponent<engine::RectTransform>()->ScreenRect();
    rect->SetAnchoredPosition({x - p.x, y - p.y});
    rect->SetSizeDelta({w, h});
    if (withGraphic) go->AddComponent<engine::Graphic>();
    return go;
  }

  void Frame() { world.Step(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The next frame's number (script events timed at it happen in the next Frame()).
  int Next() { return world.TimeData().frameCount + 1; }
  // A finger down, held or moved, or lifted in the next frame.
  void Down(engine::Vector2 at, int finger = 0) {
    script->Down(engine::InputWhen::Frame(Next()), at, finger);
    Frame();
  }
  void Move(engine::Vector2 to, int finger = 0) {
    script->Move(engine::InputWhen::Frame(Next()), to, finger);
    Frame();
  }
  void Up(engine::Vector2 at, int finger = 0) {
    script->Up(engine::InputWhen::Frame(Next()), at, finger);
    Frame();
  }
  void Cancel(int finger = 0) {
    script->Cancel(engine::InputWhen::Frame(Next()), finger);
    Frame();
  }
  void Tap(engine::Vector2 at) {
    Down(at);
    Up(at);
  }
};

}  // namespace enginetest
