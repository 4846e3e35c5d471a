// The window host on a real X server: the window's size and a resize, focus as the application's
// pause and resume, and the window manager's close request. Frames are stepped one by one with a
// fixed step; each X request is waited for until SDL has it queued before the next frame runs.

#include "engine/host/window/window_host.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/engine_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "tests/window/support/x_display.hpp"

namespace windowtest {
namespace {

// Writes down the application signals it hears, in order.
class SignalRecorder : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "focus lost"); }
  void OnApplicationQuit() override { heard.push_back("quit"); }
  std::vector<std::string> heard;
};

// A world of one camera and the recorder, run by a window host that the test steps frame by frame.
class WindowHostTest : public ::testing::Test {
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
      camera->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color(0.2f, 0.3f, 0.5f, 1.0f));
      recorder_ = scene.CreateGameObject("Recorder")->AddComponent<SignalRecorder>();
    });
    world_->Boot();
    engine::WindowHostOptions hostOptions;
    hostOptions.frameSeconds = 1.0f / 60;
    host_ = std::make_unique<engine::WindowHost>(hostOptions);
    ASSERT_TRUE(host_->Open());
    ASSERT_TRUE(host_->Begin(*world_));
    window_ = XDisplay::WindowOf(host_->NativeWindow());
    ASSERT_TRUE(host_->Frame());
  }
  void TearDown() override {
    host_.reset();
    world_.reset();
  }

  // Waits for a window event of SDL's on the queue, then runs one frame, which handles it.
  void FrameAfter(Uint8 windowEvent, const char* what) {
    ASSERT_TRUE(XDisplay::PumpUntil(
        host_->NativeWindow(),
        [&] {
          return XDisplay::Queued(
              [&](const SDL_Event& e) { return e.type == SDL_WINDOWEVENT && e.window.event == windowEvent; });
        },
        what));
    ASSERT_TRUE(host_->Frame());
  }

  engine::ScopedLogCapture log_;
  XDisplay x_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::WindowHost> host_;
  SignalRecorder* recorder_ = nullptr;
  Window window_ = 0;
};

TEST_F(WindowHostTest, OpensInPortraitAndTheScreenFollowsAResize) {
  struct Size {
    int width, height;
  };
  auto expectShown = [&](Size size, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(x_.SizeOf(window_), std::make_pair(size.width, size.height));
    EXPECT_EQ(world_->ScreenData().width, size.width);
    EXPECT_EQ(world_->ScreenData().height, size.height);
    const engine::RgbaImage screen = engine::RenderSystem::Of(*world_).Screen().ToImage();
    ASSERT_EQ(screen.width, size.width);
    ASSERT_EQ(screen.height, size.height);
    // The window shows the frame one to one: every pixel the game drew, none stretched.
    const engine::RgbaImage shown = host_->ReadBack();
    ASSERT_EQ(shown.width, size.width);
    ASSERT_EQ(shown.height, size.height);
    EXPECT_TRUE(shown.pixels == screen.pixels);
    // The frame reaches the server's copy of the window (its far corner, which a wrong size misses).
    const std::size_t corner = (static_cast<std::size_t>(size.height) * size.width - 1) * 4;
    const unsigned long rgb = (unsigned long)screen.pixels[corner] << 16 |
                              (unsigned long)screen.pixels[corner + 1] << 8 | screen.pixels[corner + 2];
    EXPECT_EQ(x_.PixelAt(window_, size.width - 1, size.height - 1), rgb);
  };
  expectShown({540, 960}, "as opened");

  x_.Resize(window_, 720, 600);
  ASSERT_NO_FATAL_FAILURE(FrameAfter(SDL_WINDOWEVENT_SIZE_CHANGED, "the new size"));
  expectShown({720, 600}, "after the resize");
  EXPECT_EQ(log_.Errors(), 0);
}

// A size a tool holds: the frames are drawn at it, the window keeps its own size and shows them
// scaled to fit (a square in the portrait window: bars above and below), a resize meanwhile does not
// override it, and after the release the screen takes the window's size again.
TEST_F(WindowHostTest, AHeldScreenSizeIsShownScaledAndNotOverridden) {
  world_->ScreenData().Hold(270, 270);
  ASSERT_TRUE(host_->Frame());
  EXPECT_EQ(x_.SizeOf(window_), std::make_pair(540, 960));
  EXPECT_EQ(world_->ScreenData().width, 270);
  EXPECT_EQ(world_->ScreenData().height, 270);
  const engine::RgbaImage screen = engine::RenderSystem::Of(*world_).Screen().ToImage();
  ASSERT_EQ(screen.width, 270);
  ASSERT_EQ(screen.height, 270);
  const engine::RgbaImage shown = host_->ReadBack();
  ASSERT_EQ(shown.width, 540);
  ASSERT_EQ(shown.height, 960);
  auto rgbAt = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * shown.width + x) * 4;
    return std::vector<int>{shown.pixels[i], shown.pixels[i + 1], shown.pixels[i + 2]};
  };
  const std::vector<int> background{screen.pixels[0], screen.pixels[1], screen.pixels[2]};
  // Shown at 540 x 540 from row 210: the frame's colour there, the cleared bars outside it.
  EXPECT_EQ(rgbAt(270, 480), background);
  EXPECT_EQ(rgbAt(0, 211), background);
  EXPECT_EQ(rgbAt(539, 748), background);
  EXPECT_EQ(rgbAt(270, 100), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgbAt(270, 860), (std::vector<int>{0, 0, 0}));

  x_.Resize(window_, 720, 600);
  ASSERT_NO_FATAL_FAILURE(FrameAfter(SDL_WINDOWEVENT_SIZE_CHANGED, "the new size"));
  EXPECT_EQ(world_->ScreenData().width, 270) << "the window's size does not override the held one";
  EXPECT_EQ(world_->ScreenData().height, 270);

  world_->ScreenData().Release();
  ASSERT_TRUE(host_->Frame());
  ASSERT_TRUE(host_->Frame());
  EXPECT_EQ(world_->ScreenData().width, 720);
  EXPECT_EQ(world_->ScreenData().height, 600);
  EXPECT_EQ(engine::RenderSystem::Of(*world_).Screen().ToImage().width, 720);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(WindowHostTest, FocusLossAndRegainArePauseAndResume) {
  SDL_Window* window = host_->NativeWindow();
  auto focused = [&] { return SDL_GetKeyboardFocus() == window; };
  // The focus the window may or may not have been given when it opened: it has it now.
  x_.Focus(window_);
  ASSERT_TRUE(XDisplay::PumpUntil(window, focused, "the focus"));
  ASSERT_TRUE(host_->Frame());
  recorder_->heard.clear();

  x_.Focus(x_.OtherWindow());
  ASSERT_NO_FATAL_FAILURE(FrameAfter(SDL_WINDOWEVENT_FOCUS_LOST, "the focus loss"));
  EXPECT_EQ(recorder_->heard, (std::vector<std::string>{"focus lost", "pause"}));
  EXPECT_TRUE(engine::Application::IsPaused());
  // Frames keep coming while it is paused, and no second pause is sent.
  ASSERT_TRUE(host_->Frame());
  EXPECT_EQ(recorder_->heard.size(), 2u);

  recorder_->heard.clear();
  x_.Focus(window_);
  ASSERT_NO_FATAL_FAILURE(FrameAfter(SDL_WINDOWEVENT_FOCUS_GAINED, "the focus back"));
  EXPECT_EQ(recorder_->heard, (std::vector<std::string>{"resume", "focus"}));
  EXPECT_FALSE(engine::Application::IsPaused());
}

TEST_F(WindowHostTest, TheWindowManagersCloseRequestQuitsBeforeAnotherFrame) {
  ASSERT_TRUE(host_->Frame());
  const int framesBefore = host_->FramesRun();
  recorder_->heard.clear();

  x_.RequestClose(window_);
  ASSERT_TRUE(XDisplay::PumpUntil(
      host_->NativeWindow(),
      [] {
        return XDisplay::Queued([](const SDL_Event& e) {
          return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        });
      },
      "the close request"));
  EXPECT_FALSE(host_->Frame());
  EXPECT_EQ(host_->FramesRun(), framesBefore);
  EXPECT_FALSE(host_->Frame());
  EXPECT_EQ(host_->End(), 0);
  EXPECT_EQ(recorder_->heard, (std::vector<std::string>{"quit"}));
  EXPECT_TRUE(engine::Application::IsQuitting());
}

}  // namespace
}  // namespace windowtest
