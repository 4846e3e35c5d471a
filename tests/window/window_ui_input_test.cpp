// The UI through the window host on a real X server: the real pointer taps a button and a text field
// (the mouse is finger 0 of the event system), and the real keyboard types into the field through
// SDL's text input, with Return submitting. Frames are stepped one by one with a fixed step; each X
// request is waited for until SDL has it queued before the frames that handle it run.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/host/window/window_host.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/events/graphic_raycaster.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectables/button.hpp"
#include "engine/ui/selectables/input_field.hpp"
#include "tests/window/support/x_display.hpp"

namespace windowtest {
namespace {

// A rectangle of the window's upper or lower half (540 x 960, y up on the screen).
engine::GameObject* Half(engine::Transform& canvas, const char* name, bool upper) {
  auto* go = engine::GameObject::Create(name, canvas);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, upper ? 0.5f : 0.0f});
  rect->SetAnchorMax({1, upper ? 1.0f : 0.5f});
  rect->SetSizeDelta({0, 0});
  go->AddComponent<engine::Graphic>();
  return go;
}

class WindowUiInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Connected());
    engine::Log::SetConsoleOutput(false);
    engine::RegisterEngineTypes();
    engine::WorldOptions worldOptions;
    worldOptions.firstScene = "Start";
    world_ = std::make_unique<engine::World>(worldOptions);
    world_->Scenes().Register("Start", [this](engine::Scene& scene) {
      auto* camera = scene.CreateGameObject("Main Camera");
      camera->GetTransform().SetPosition({0, 0, -10});
      camera->AddComponent<engine::Camera>();
      auto* canvas = scene.CreateGameObject("Hud");
      auto* rect = canvas->AddComponent<engine::RectTransform>();
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      canvas->AddComponent<engine::Canvas>();
      canvas->AddComponent<engine::GraphicRaycaster>();
      field_ = Half(canvas->GetTransform(), "Field", true)->AddComponent<engine::InputField>();
      field_->OnSubmit().AddListener([this](std::string text) { submitted_.push_back(std::move(text)); });
      button_ = Half(canvas->GetTransform(), "Button", false)->AddComponent<engine::Button>();
      button_->OnClick().AddListener([this] { ++clicks_; });
    });
    world_->Boot();
    engine::WindowHostOptions hostOptions;
    hostOptions.frameSeconds = 1.0f / 60;
    host_ = std::make_unique<engine::WindowHost>(hostOptions);
    ASSERT_TRUE(host_->Open());
    ASSERT_TRUE(host_->Begin(*world_));
    window_ = XDisplay::WindowOf(host_->NativeWindow());
    ASSERT_TRUE(host_->Frame());
    x_.Focus(window_);
    ASSERT_TRUE(XDisplay::PumpUntil(
        host_->NativeWindow(), [&] { return SDL_GetKeyboardFocus() == host_->NativeWindow(); }, "the focus"));
    ASSERT_TRUE(host_->Frame());
  }
  void TearDown() override {
    host_.reset();
    world_.reset();
  }

  // Runs frames once SDL has an event that `match` accepts queued: two, so that a press and its
  // release within one frame are both seen through (a release is reported in the frame after).
  void FramesAfter(const std::function<bool(const SDL_Event&)>& match, const char* what) {
    ASSERT_TRUE(XDisplay::PumpUntil(host_->NativeWindow(), [&] { return XDisplay::Queued(match); }, what));
    ASSERT_TRUE(host_->Frame());
    ASSERT_TRUE(host_->Frame());
  }
  // The real pointer's click at window pixel (x, y), y down.
  void Click(int x, int y) {
    x_.MoveTo(window_, x, y);
    x_.Button(true);
    x_.Button(false);
    FramesAfter([](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONUP; }, "the button's release");
  }
  void Key(KeySym symbol) {
    Display* d = x_.Get();
    const KeyCode code = XKeysymToKeycode(d, symbol);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
    FramesAfter([](const SDL_Event& e) { return e.type == SDL_KEYUP; }, "the key's release");
  }

  engine::ScopedLogCapture log_;
  XDisplay x_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::WindowHost> host_;
  Window window_ = 0;
  engine::InputField* field_ = nullptr;
  engine::Button* button_ = nullptr;
  std::vector<std::string> submitted_;
  int clicks_ = 0;
};

TEST_F(WindowUiInputTest, TheMouseTapsAndTheKeyboardTypesThroughTheEventSystem) {
  Click(270, 720);  // the lower half: the button
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(field_->IsFocused());

  Click(270, 240);  // the upper half: the field
  ASSERT_TRUE(field_->IsFocused());
  Key(XK_o);
  Key(XK_k);
  Key(XK_BackSpace);
  Key(XK_x);
  EXPECT_EQ(field_->Text(), "ox");
  Key(XK_Return);
  EXPECT_EQ(submitted_, (std::vector<std::string>{"ox"}));
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace windowtest
