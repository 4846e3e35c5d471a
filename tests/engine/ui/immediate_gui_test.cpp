// The immediate-mode GUI: where groups place their widgets, clicks, toggles and typing through
// scripted pointer and key input, bad styles, and that the widgets are drawn over the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/immediate/immediate_gui.hpp"

namespace {

using engine::GuiStyle;
using engine::InputWhen;
using engine::KeyCode;
using engine::Rect;
using engine::Vector2;

struct Host : engine::Component {};

// Equal within the framebuffer's 8-bit rounding.
bool Near(engine::Color a, engine::Color b) {
  const float t = 1.5f / 255;
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t && std::abs(a.a - b.a) <= t;
}

engine::WorldOptions Screen1080x1920() {
  engine::WorldOptions o;
  o.screen.width = 1080;
  o.screen.height = 1920;
  o.screen.safeArea = {0, 0, 1080, 1920};
  return o;
}

// The debug widgets' styles on a 1080 x 1920 screen: half the width, 96 pixels high, font size 52.
struct Styles {
  engine::GuiSkin skin = engine::GuiSkin::Default();
  GuiStyle label, button, field, halfButton, toggle, border;
  Styles() {
    auto fixed = [](GuiStyle s, float w, engine::TextAnchor a) {
      s.fixedWidth = w;
      s.fixedHeight = 96;
      s.fontSize = 52;
      s.alignment = a;
      s.margin = {};
      return s;
    };
    label = fixed(skin.label, 540, engine::TextAnchor::LowerLeft);
    button = fixed(skin.button, 540, engine::TextAnchor::MiddleCenter);
    field = fixed(skin.textField, 270, engine::TextAnchor::MiddleLeft);
    halfButton = fixed(skin.button, 270, engine::TextAnchor::MiddleCenter);
    toggle = fixed(skin.label, 270, engine::TextAnchor::MiddleLeft);
    border.padding = {10, 10, 0, 0};
  }
};

struct ImmediateGuiTest : ::testing::Test {
  engine::World world{Screen1080x1920()};
  engine::InputSystem& input = engine::InputSystem::Of(world);
  engine::ImmediateGui& gui = engine::ImmediateGui::Of(world);
  Host* host = world.CreateGameObject("host")->AddComponent<Host>();
  Styles styles;
  std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();

  ImmediateGuiTest() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::AddSink(log);
  }
  ~ImmediateGuiTest() override {
    engine::Log::RemoveSink(log);
    engine::Log::SetConsoleOutput(true);
  }
  void Script(const engine::InputScript& script) { input.AddSource(std::make_shared<engine::InputScript>(script)); }
  void Frames(int n) { world.StepFrames(n, 1.0f / 60.0f); }
  // Screen pixels (y down) to the pointer's coordinates (y up).
  Vector2 At(const Rect& r) const { return {r.x + r.width / 2, 1920 - (r.y + r.height / 2)}; }
};

// A debug button, a field and a toggle as the debug widgets build them: a label, then a padded row.
TEST_F(ImmediateGuiTest, GroupsPlaceWidgetsOneAfterAnotherInsideTheirPadding) {
  std::vector<Rect> rects;
  gui.AddPass(*host, [&] {
    rects.clear();
    gui.BeginVertical();
    gui.Label("Command", styles.label);
    rects.push_back(gui.LastRect());
    gui.BeginHorizontal(styles.border);
    gui.TextField("", styles.field);
    rects.push_back(gui.LastRect());
    gui.Button("Send", styles.halfButton);
    rects.push_back(gui.LastRect());
    gui.EndHorizontal();
    rects.push_back(gui.LastRect());
    gui.Toggle(false, "False", styles.toggle);
    rects.push_back(gui.LastRect());
    gui.EndVertical();
    rects.push_back(gui.LastRect());
    // Unsized widgets take their content's size plus padding.
    gui.BeginHorizontal();
    gui.Button("Go", styles.skin.button);
    rects.push_back(gui.LastRect());
    gui.EndHorizontal();
  });
  Frames(1);
  ASSERT_EQ(rects.size(), 7u);
  EXPECT_EQ(rects[0], Rect(0, 0, 540, 96));
  EXPECT_EQ(rects[1], Rect(10, 96, 270, 96));
  EXPECT_EQ(rects[2], Rect(280, 96, 270, 96));
  EXPECT_EQ(rects[3], Rect(0, 96, 560, 96));  // the row: both halves and its padding
  EXPECT_EQ(rects[4], Rect(0, 192, 270, 96));
  EXPECT_EQ(rects[5], Rect(0, 0, 560, 288));
  const auto& b = styles.skin.button;
  EXPECT_EQ(rects[6].x, b.margin.left);
  EXPECT_EQ(rects[6].y, 288 + b.margin.top);
  EXPECT_GT(rects[6].width, b.padding.Horizontal() + 14);  // "Go" at 14 pixels is wider than 14
  EXPECT_GT(rects[6].height, b.padding.Vertical() + 14);
}

TEST_F(ImmediateGuiTest, AButtonClicksWhenThePointerGoesDownAndUpOnIt) {
  const Rect button(0, 0, 540, 96);
  const Vector2 on = At(button), off{800, 1000};
  struct Case {
    const char* name;
    Vector2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"down and up on it", on, on, 1},
      {"lifted elsewhere", on, off, 0},
      {"pressed elsewhere, lifted on it", off, on, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World w(Screen1080x1920());
    auto& g = engine::ImmediateGui::Of(w);
    auto* h = w.CreateGameObject("host")->AddComponent<Host>();
    std::vector<int> clickFrames;
    g.AddPass(*h, [&] {
      if (g.Button("Run", styles.button)) clickFrames.push_back(w.TimeData().frameCount);
    });
    engine::InputSystem::Of(w).AddSource(std::make_shared<engine::InputScript>(
        engine::InputScript().Down(InputWhen::Frame(2), c.down).Move(InputWhen::Frame(3), c.up).Up(InputWhen::Frame(4), c.up)));
    w.StepFrames(6, 1.0f / 60.0f);
    ASSERT_EQ(static_cast<int>(clickFrames.size()), c.clicks);
    if (c.clicks == 1) EXPECT_EQ(clickFrames[0], 4);  // in the frame it is lifted
  }
}

TEST_F(ImmediateGuiTest, AToggleFlipsOnEachClickAndAFieldTakesKeysWhileFocused) {
  bool value = false;
  std::string text;
  std::vector<std::string> sent;
  Rect toggleRect, fieldRect, sendRect;
  gui.AddPass(*host, [&] {
    value = gui.Toggle(value, value ? "True" : "False", styles.toggle);
    toggleRect = gui.LastRect();
    gui.BeginHorizontal();
    text = gui.TextField(text, styles.field);
    fieldRect = gui.LastRect();
    if (gui.Button("Send", styles.halfButton)) {
      sent.push_back(text);
      text.clear();
    }
    sendRect = gui.LastRect();
    gui.EndHorizontal();
  });
  Frames(1);
  engine::InputScript script;
  script.Down(InputWhen::Frame(2), At(toggleRect)).Up(InputWhen::Frame(3), At(toggleRect));
  Script(script);
  Frames(3);
  EXPECT_TRUE(value);

  // Keys before the field has focus go nowhere; then a tap focuses it.
  engine::InputScript typing;
  typing.KeyPress(InputWhen::Frame(5), KeyCode::X)
      .Down(InputWhen::Frame(6), At(fieldRect))
      .Up(InputWhen::Frame(7), At(fieldRect))
      .KeyDown(InputWhen::Frame(8), KeyCode::LeftShift)
      .KeyPress(InputWhen::Frame(9), KeyCode::H)
      .KeyUp(InputWhen::Frame(10), KeyCode::LeftShift)
      .KeyPress(InputWhen::Frame(11), KeyCode::I)
      .KeyPress(InputWhen::Frame(13), KeyCode::Alpha7)
      .KeyPress(InputWhen::Frame(15), KeyCode::Backspace)
      .KeyPress(InputWhen::Frame(17), KeyCode::Alpha2);
  Script(typing);
  Frames(15);
  EXPECT_EQ(text, "Hi2");
  // The Send button takes the text; the tap elsewhere ends the focus, so later keys are not typed.
  engine::InputScript send;
  send.Down(InputWhen::Frame(20), At(sendRect)).Up(InputWhen::Frame(21), At(sendRect)).KeyPress(InputWhen::Frame(22), KeyCode::Z);
  Script(send);
  Frames(5);
  EXPECT_EQ(sent, std::vector<std::string>{"Hi2"});
  EXPECT_EQ(text, "");
  // The toggle again: back to false.
  engine::InputScript again;
  again.Down(InputWhen::Frame(26), At(toggleRect)).Up(InputWhen::Frame(27), At(toggleRect));
  Script(again);
  Frames(3);
  EXPECT_FALSE(value);
}

TEST_F(ImmediateGuiTest, AFailingPassIsLoggedAndBadStylesAreClampedOnce) {
  int runs = 0;
  Rect placed;
  gui.AddPass(*host, [&] {
    ++runs;
    GuiStyle bad = styles.label;
    bad.name = "bad";
    bad.fixedWidth = -50;
    bad.fontSize = -3;
    gui.Label("x", bad);
    placed = gui.LastRect();
    gui.BeginVertical();  // left open
    throw std::runtime_error("command failed");
  });
  Frames(3);
  EXPECT_EQ(runs, 3);  // the pass runs on after its failure
  EXPECT_EQ(log->Count("command failed"), 3);
  EXPECT_EQ(log->Count("negative fixed width -50"), 1);
  EXPECT_EQ(log->Count("negative font size -3"), 1);
  EXPECT_GE(placed.width, 0.0f);
  // Passes of destroyed or disabled owners do not run.
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(runs, 3);
}

TEST_F(ImmediateGuiTest, WidgetsAreDrawnOverThePicture) {
  auto* cam = world.CreateGameObject("camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(engine::Color(0, 0, 1, 1));
  gui.AddPass(*host, [&] {
    gui.Button("Run", styles.button);
    gui.Label("Label text", styles.label);
  });
  Frames(1);
  const auto& screen = engine::RenderSystem::Of(world).RenderScreen();
  const auto& b = styles.skin.button;
  // Inside the button's border, away from its centred text: its background.
  EXPECT_TRUE(Near(screen.GetPixel(20, 48), b.normal.background));
  EXPECT_TRUE(Near(screen.GetPixel(0, 48), b.borderColor));
  // Somewhere along the label's baseline its text colour shows; outside every widget the picture does.
  int ink = 0;
  for (int x = 0; x < 540; ++x) {
    for (int y = 96 + 40; y < 192; ++y) ink += Near(screen.GetPixel(x, y), styles.label.normal.textColor);
  }
  EXPECT_GT(ink, 50);
  EXPECT_TRUE(Near(screen.GetPixel(900, 1500), engine::Color(0, 0, 1, 1)));
}

}  // namespace
