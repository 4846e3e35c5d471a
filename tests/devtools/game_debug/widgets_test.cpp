// The debug widgets on a 1080 x 1920 screen: their styles, their parameters, and what a click on
// them (a tap through the input phase, drawn by the immediate-mode GUI) hands to their commands.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devtools/game_debug/cmd_event.hpp"
#include "devtools/game_debug/widgets/gui_button.hpp"
#include "devtools/game_debug/widgets/gui_field.hpp"
#include "devtools/game_debug/widgets/gui_toggle.hpp"
#include "devtools/test_helpers/drag_driver.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/immediate/immediate_gui.hpp"
#include "tests/support/reference_image.hpp"

namespace {

using namespace Quelvar::Core::GameDebug;
using engine::TextAnchor;
using Params = std::vector<std::any>;

// Builds the debug widgets in a live World, draws them and taps them, then compares what reached
// their commands. A test constructs a widget from a Params list and calls Init with its commands
// and a skin; Show then registers a GUI pass and steps one frame, which stores the drawn rectangle
// in lastRect. TapButton computes its point from that rectangle, so it has to come after Show.
// Commands made by Recorder append one string per call to calls, and that list is what the click
// tests compare.
struct Recorder {
  std::vector<std::string> calls;
  std::shared_ptr<CmdEvent> Command(const std::string& tag) {
    auto cmd = std::make_shared<CmdEvent>();
    // The action keeps a raw pointer to this Recorder and its own copy of the tag, so the Recorder
    // has to stay in place and alive for as long as its commands can run.
    cmd->Init("Any", CmdEvent::ArgsAction([this, tag](const engine::Args* args) {
                std::string call = tag;
                // The null test comes first because the other branches dereference args. An
                // argument that is neither text nor a boolean leaves the bare tag, so a payload of
                // the wrong type shows up as a mismatch.
                if (args == nullptr) call += " null";
                else if (const auto* s = args->TryGet<std::string>(0)) call += " \"" + *s + "\"";
                else if (const auto* b = args->TryGet<bool>(0)) call += *b ? " true" : " false";
                calls.push_back(call);
              }));
    return cmd;
  }
};

// Members are constructed in declaration order, so world has to stay above driver, which is built
// from it.
struct WidgetScene : ::testing::Test {
  engine::World world;
  devtools::DragDriver driver{world};
  Recorder recorder;
  engine::Rect lastRect;

  WidgetScene() {
    world.MakeCurrent();
    // The size is set before a test can Init a widget, because the widget's measures are taken
    // from it then: half of 1080 is the width 540, a twentieth of 1920 the height 96.
    world.ScreenData().width = 1080;
    world.ScreenData().height = 1920;
    CmdEvent::ResetStatics();
  }
  // The static state is reset after the test as well as before it, so nothing set here carries
  // over into whatever runs next in the process.
  ~WidgetScene() override { CmdEvent::ResetStatics(); }
  void Show(GUIBody& widget) {
    auto* owner = world.CreateGameObject("gui");
    auto* component = owner->AddComponent<engine::Component>();
    // The pass refers to the widget instead of copying it, so the widget must still exist at each
    // later step. The rectangle is read right after Draw, before anything else can be laid out.
    engine::ImmediateGui::Of(world).AddPass(*component, [this, &widget] {
      widget.Draw();
      lastRect = engine::ImmediateGui::Current().LastRect();
    });
    world.Step(1.0f / 60.0f);
  }
  // Taps the widget's button: the lower row, at `xFraction` of the row's inner width.
  void TapButton(float xFraction) {
    // The 10 and 20 take off the border's left and right padding. In a rectangle 560 wide, 0.75
    // lands 10 + 405 pixels from the left edge, which is the middle of the second 270-wide half.
    const float x = lastRect.x + 10 + (lastRect.width - 20) * xFraction;
    // GUI rectangles count y downwards and touches count it upwards, hence the 1920 - yDown on the
    // next line. With rows 96 high the point lies 48 + 2 pixels above the bottom edge, inside the
    // lower row.
    const float yDown = lastRect.y + lastRect.height - GUIBody::Height() * 0.5f - 2;
    // A failed ASSERT returns from this helper alone; the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(driver.Tap({x, 1920 - yDown}));
    world.Step(1.0f / 60.0f);
  }
};

TEST_F(WidgetScene, StylesFollowTheScreenAtInitAndKeepAfterAResize) {
  EXPECT_FLOAT_EQ(GUIBody::Width(), 540);
  EXPECT_FLOAT_EQ(GUIBody::Height(), 96);
  GUIButton button(Params{std::string("Go"), std::string("Caption")});
  GUIField field(Params{std::string("Send"), std::string("Caption")});
  GUIToggle toggle(Params{std::string("Flip"), std::string("Caption"), false});
  const engine::GuiSkin skin = engine::GuiSkin::Default();
  // An empty command list is enough here, since nothing is clicked.
  button.Init({}, skin);
  field.Init({}, skin);
  toggle.Init({}, skin);
  // The new size would give 270 and 48 if the styles were computed again, so the 540 and 96
  // expected below tell the two behaviours apart.
  world.ScreenData().width = 540;  // later resizes change nothing
  world.ScreenData().height = 960;
  // Two members are references, so the widgets and the skin have to be declared before the table
  // and outlive it.
  struct Row {
    const char* name;
    const engine::GuiStyle& style;
    float width;
    TextAnchor alignment;
    const engine::GuiStyle& from;
  };
  // A part that has its row to itself gets the full 540; the two parts that share the lower row of
  // a field or a toggle get 270 each.
  const Row rows[] = {
      {"button label", button.styleLabel, 540, TextAnchor::LowerLeft, skin.label},
      {"button button", button.styleButton, 540, TextAnchor::MiddleCenter, skin.button},
      {"field label", field.styleLabel, 540, TextAnchor::LowerLeft, skin.label},
      {"field field", field.styleField, 270, TextAnchor::MiddleLeft, skin.textField},
      {"field button", field.styleButton, 270, TextAnchor::MiddleCenter, skin.button},
      {"toggle label", toggle.styleLabel, 540, TextAnchor::LowerLeft, skin.label},
      {"toggle value", toggle.styleToggle, 270, TextAnchor::MiddleLeft, skin.label},
      {"toggle button", toggle.styleButton, 270, TextAnchor::MiddleCenter, skin.button},
  };
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(r.style.fixedWidth, r.width) << r.name;
    EXPECT_FLOAT_EQ(r.style.fixedHeight, 96) << r.name;
    EXPECT_EQ(r.style.fontSize, 52) << r.name;
    EXPECT_EQ(r.style.alignment, r.alignment) << r.name;
    // The style's name reveals which skin style it was copied from; the toggle's value, for
    // instance, starts from the label style.
    EXPECT_EQ(r.style.name, r.from.name) << r.name;
  }
  // TapButton relies on these paddings, so a change to the 10 here needs the same change there.
  for (const engine::GuiStyle* border : {&button.borderStyle, &field.borderStyle, &toggle.borderStyle}) {
    EXPECT_EQ(border->padding.left, 10);
    EXPECT_EQ(border->padding.right, 10);
    EXPECT_EQ(border->padding.top, 0);
    EXPECT_EQ(border->padding.bottom, 0);
  }
  // Red stands for the starting value false; the flip test further down expects green for true.
  EXPECT_EQ(toggle.styleToggle.normal.textColor, engine::Color(1, 0, 0, 1));
}

// The three widgets drawn one under another by the immediate-mode GUI on the 1080 x 1920 screen,
// compared with the committed reference picture. Tolerance: every channel of every pixel within 2
// (the compositor's integer arithmetic is the same on every run; the margin absorbs float rounding
// of span and glyph edges). PUZZLE_UPDATE_REFERENCE=1 rewrites the reference after an intended change.
TEST_F(WidgetScene, TheThreeWidgetsMatchTheReferencePicture) {
  GUIButton button(Params{std::string("Next"), std::string("Level")});
  GUIField field(Params{std::string("Set"), std::string("Level number"), std::string("12")});
  GUIToggle toggle(Params{std::string("Flip"), std::string("Sound"), false});
  for (GUIBody* widget : std::initializer_list<GUIBody*>{&button, &field, &toggle}) widget->Init({}, engine::GuiSkin::Default());
  // The GUI is drawn over what a camera shows.
  auto* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  // The backdrop colour is part of the compared picture wherever the widgets leave it uncovered,
  // so changing it means a new reference.
  cameraObject->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color(0.16f, 0.2f, 0.28f, 1.0f));
  auto* owner = world.CreateGameObject("gui");
  auto* component = owner->AddComponent<engine::Component>();
  // One pass draws all three, and the order of the calls is their order from top to bottom.
  engine::ImmediateGui::Of(world).AddPass(*component, [&] {
    button.Draw();
    field.Draw();
    toggle.Draw();
  });
  // This has to precede the step, because that single frame is the one whose screen is compared.
  engine::RenderSystem::Of(world).SetRenderEveryFrame(true);
  world.Step(1.0f / 60.0f);
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(world).Screen().ToImage(),
                                      PUZZLE_SOURCE_DIR "/tests/devtools/fixtures/widgets_reference.png");
}

TEST_F(WidgetScene, ParametersMissingOrMistypedAreNamedAndFallBack) {
  engine::ScopedLogCapture capture;
  // Empty text is a valid third parameter and logs nothing, unlike a missing or mistyped one.
  GUIField emptyThird(Params{std::string("Send"), std::string("Caption"), std::string()});
  EXPECT_EQ(emptyThird.text, "");
  GUIField started(Params{std::string("Send"), std::string("Caption"), std::string("12")});
  EXPECT_EQ(started.text, "12");
  // Checking for zero here ensures that the three errors counted below come from the toggle and
  // the button.
  EXPECT_EQ(capture.Errors(), 0);
  // Parameters count from 0, so the 7 is parameter 1, the caption, and "yes" is parameter 2, the
  // value. That makes two errors, and the button without a caption adds the third.
  GUIToggle toggle(Params{std::string("Flip"), 7, std::string("yes")});
  EXPECT_EQ(toggle.nameField, "");
  EXPECT_FALSE(toggle.value);
  GUIButton button(Params{std::string("Go")});
  EXPECT_EQ(button.nameField, "");
  EXPECT_EQ(capture.Errors(), 3);
  EXPECT_TRUE(capture.Contains("GUIToggle: parameter 1 is not text"));
  EXPECT_TRUE(capture.Contains("GUIToggle: parameter 2 is not a boolean"));
  EXPECT_TRUE(capture.Contains("GUIButton: parameter 1 is missing"));
}

TEST_F(WidgetScene, ClicksHandTheirPayloads) {
  GUIButton button(Params{std::string("Go"), std::string("Button")});
  button.Init({recorder.Command("a"), recorder.Command("b")}, engine::GuiSkin::Default());
  Show(button);
  TapButton(0.5f);
  // One click runs both commands in list order, and a plain button hands them null.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"a null", "b null"}));
}

TEST_F(WidgetScene, AFieldSendsItsTextAndIsClearedAfterwards) {
  GUIField field(Params{std::string("Send"), std::string("Field"), std::string("12")});
  field.Init({recorder.Command("f")}, engine::GuiSkin::Default());
  Show(field);
  TapButton(0.75f);
  // The command still received "12" although the text is empty afterwards, so the clearing happens
  // after the commands have run.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"f \"12\""}));
  EXPECT_EQ(field.text, "");
}

TEST_F(WidgetScene, AToggleFlipsToTrueInGreen) {
  GUIToggle toggle(Params{std::string("Flip"), std::string("Toggle"), false});
  toggle.Init({recorder.Command("t")}, engine::GuiSkin::Default());
  Show(toggle);
  TapButton(0.75f);
  // The command is given the value after the flip, not the one before it.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"t true"}));
  EXPECT_TRUE(toggle.value);
  EXPECT_EQ(toggle.styleToggle.normal.textColor, engine::Color(0, 1, 0, 1));
}

TEST_F(WidgetScene, AThrowingCommandLeavesDrawAndTheFieldKeepsItsText) {
  GUIField field(Params{std::string("Send"), std::string("Field"), std::string("keep")});
  auto thrower = std::make_shared<CmdEvent>();
  // The unary plus turns the captureless lambda into a plain function pointer.
  thrower->Init("Any", CmdEvent::PlainAction(+[] { throw std::runtime_error("boom"); }));
  // The thrower stands first, so a second command that ran in spite of the exception would leave
  // an entry in calls.
  field.Init({thrower, recorder.Command("later")}, engine::GuiSkin::Default());
  engine::ScopedLogCapture capture;
  Show(field);
  TapButton(0.75f);
  EXPECT_TRUE(recorder.calls.empty());  // later commands do not run
  // The exception leaves Draw before the step that clears the field, so the text remains for
  // another try.
  EXPECT_EQ(field.text, "keep");
  EXPECT_TRUE(capture.Contains("boom"));  // caught and logged by the engine's boundary
}

}  // namespace
