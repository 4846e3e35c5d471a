// Selectables driven by scripted touches: the button's states and their colour and sprite
// transitions, a subclass that takes over the state change, the click listeners, the toggle, the
// slider and the text field, and a pressed button on screen.

#include <gtest/gtest.h>

#include <functional>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/events/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectables/button.hpp"
#include "tests/engine/support/ui_touch_scene.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SelectionState;
using engine::Vector2;

// A button in the middle of the screen (220..320 x 430..530) on a panel that covers the screen.
struct ButtonScene : enginetest::UiTouchScene {
  // Members are initialised in the order they are declared, so each parent must stand above its
  // children and the object above its components.
  GameObject* canvas = Canvas("hud");
  // The false leaves out the element's graphic. The panel therefore catches no touches although it
  // covers the screen, and a touch at `off` lands on nothing.
  GameObject* panel = Element(canvas, "panel", 0, 0, 540, 960, false);
  // Made without a graphic because the Image added next is the one the button tints and swaps.
  GameObject* object = Element(panel, "button", 220, 430, 100, 100, false);
  engine::Image* image = object->AddComponent<engine::Image>();
  engine::Button* button = object->AddComponent<engine::Button>();
  // The image's own sprite, and one per state for the sprite swap.
  std::shared_ptr<engine::Sprite> own = Shape({1, 1, 1, 1});
  // Tests look up the sprite expected for a state here. Normal maps to the image's own sprite,
  // because the swap has no separate sprite for that state.
  std::map<SelectionState, std::shared_ptr<engine::Sprite>> swaps = {
      {SelectionState::Normal, own},
      {SelectionState::Highlighted, Shape({0.9f, 0.9f, 0.9f, 1})},
      {SelectionState::Pressed, Shape({0.5f, 0.5f, 0.5f, 1})},
      {SelectionState::Selected, Shape({0.8f, 0.8f, 1, 1})},
      {SelectionState::Disabled, Shape({0.5f, 0.5f, 0.5f, 0.5f})}};
  GameObject* other = Element(canvas, "other", 0, 0, 100, 100);  // a plain graphic in a corner
  Vector2 on{270, 480};
  Vector2 off{450, 800};  // on nothing
  Vector2 onOther{50, 50};

  ButtonScene() {
    engine::ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.selectedColor = {0.8f, 0.8f, 1, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // Without a fade the tint arrives in full at once, so a test can read it right after a touch.
    // A test about fading has to set a duration itself.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    image->SetSprite(own);
    engine::SpriteState sprites;
    sprites.highlightedSprite = swaps[SelectionState::Highlighted];
    sprites.pressedSprite = swaps[SelectionState::Pressed];
    sprites.selectedSprite = swaps[SelectionState::Selected];
    sprites.disabledSprite = swaps[SelectionState::Disabled];
    button->SetSprites(sprites);
  }
  static std::shared_ptr<engine::Sprite> Shape(Color c) {
    return engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, c, 4, 4);
  }
  // The tint is kept apart from the graphic's own colour, so this reads white whenever no
  // transition colours the button.
  Color Tint() { return object->GetComponent<engine::Graphic>()->StateTint(); }
};

TEST(ButtonStates, EachStateAndItsTintUnderEachTransition) {
  // `act` brings a fresh scene into the state to check. The state is expected under all three
  // transitions, the tint only under the colour one.
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> act;
    SelectionState state;
    Color tint;  // under the colour transition
  };
  const Color white{1, 1, 1, 1};
  const std::vector<Case> cases = {
      {"untouched", [](ButtonScene&) {}, SelectionState::Normal, white},
      {"held down on it", [](ButtonScene& s) { s.Down(s.on); }, SelectionState::Pressed, {0.5f, 0.5f, 0.5f, 1}},
      {"held down, slid off", [](ButtonScene& s) { s.Down(s.on); s.Move(s.off); }, SelectionState::Selected,
       {0.8f, 0.8f, 1, 1}},
      {"tapped", [](ButtonScene& s) { s.Tap(s.on); }, SelectionState::Selected, {0.8f, 0.8f, 1, 1}},
      {"tapped, then a tap elsewhere", [](ButtonScene& s) { s.Tap(s.on); s.Tap(s.onOther); }, SelectionState::Normal,
       white},
      {"a finger from elsewhere slid over it", [](ButtonScene& s) { s.Down(s.onOther); s.Move(s.on); },
       SelectionState::Highlighted, {0.9f, 0.9f, 0.9f, 1}},
      {"not interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }, SelectionState::Disabled,
       {0.5f, 0.5f, 0.5f, 0.5f}},
      {"not interactable and pressed",
       [](ButtonScene& s) {
         // Switched off before the touch, so the press has to leave the state at Disabled.
         s.button->SetInteractable(false);
         s.Down(s.on);
       },
       SelectionState::Disabled, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"under a group that turns non-interactable while it is selected",
       [](ButtonScene& s) {
         // The tap leaves the button selected, so Disabled has to win over Selected when the group
         // above switches off.
         s.Tap(s.on);
         s.panel->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
         // The change was made on the panel and not on the button, so a frame passes before the
         // button's state is read.
         s.Frame();
       },
       SelectionState::Disabled, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"interactable again", [](ButtonScene& s) {
         // The button was never touched, so there is no selection to return to and it goes from
         // Disabled to Normal.
         s.button->SetInteractable(false);
         s.Frame();
         s.button->SetInteractable(true);
       },
       SelectionState::Normal, white},
  };
  using T = engine::Selectable::Transition;
  // The cases run under each transition to show that the state does not depend on how it is
  // displayed.
  for (T transition : {T::ColorTint, T::SpriteSwap, T::None}) {
    const char* kind = transition == T::ColorTint ? " (colour tint)" : transition == T::SpriteSwap ? " (sprite swap)" : " (none)";
    for (const Case& c : cases) {
      // A new scene for each run keeps a selection or a held finger from leaking into the next
      // case.
      ButtonScene s;
      // The transition is chosen before the action, so the state changes of the action are shown
      // in that way from the start.
      s.button->SetTransition(transition);
      c.act(s);
      EXPECT_EQ(s.button->CurrentSelectionState(), c.state) << c.name << kind;
      // Only the colour transition may touch the tint; under the other two it has to stay white.
      EXPECT_EQ(s.Tint(), transition == T::ColorTint ? c.tint : white) << c.name << kind;
      // Sprites are compared by pointer. Outside the sprite swap the image must still hold the
      // very sprite the scene gave it.
      EXPECT_EQ(s.image->GetSprite(), transition == T::SpriteSwap ? s.swaps[c.state] : s.own) << c.name << kind;
    }
  }
}

TEST(ButtonStates, TheTintFadesOnRealTimeAndSwitchingOffRestoresTheGraphic) {
  ButtonScene s;
  engine::ColorBlock colors = s.button->Colors();
  // Replaces the scene's zero duration, so there is a moment in which the tint is still on its
  // way.
  colors.fadeDuration = 0.1f;
  colors.colorMultiplier = 1.5f;  // brightens, so the pressed tint is 0.75 grey
  s.button->SetColors(colors);
  s.world.TimeData().timeScale = 0;  // a paused game still shows its buttons respond
  s.Down(s.on);
  // Read straight after the press: the red runs from 1 down to 0.5 * 1.5 = 0.75 and must not have
  // arrived yet.
  Color early = s.Tint();
  EXPECT_GT(early.r, 0.75f) << "the fade has only begun";
  // These frames have to outlast the 0.1 s fade. Had it followed game time, a time scale of 0
  // would have held it at its start.
  s.Frames(8);
  EXPECT_NEAR(s.Tint().r, 0.75f, 1e-4f);
  // The multiplier applies to the alpha too, and the tint is not cut off at 1: 1 * 1.5 = 1.5.
  EXPECT_NEAR(s.Tint().a, 1.5f, 1e-4f);
  EXPECT_EQ(s.object->GetComponent<engine::Graphic>()->GetColor(), (Color{1, 1, 1, 1})) << "its own colour is kept";

  s.button->SetEnabled(false);
  // No frame passes after the switch-off, so the white tint has to be back at once and not by a
  // fade.
  EXPECT_EQ(s.Tint(), (Color{1, 1, 1, 1}));
  // The finger lifts while the button is off, so the button must not come back as Pressed. The
  // selection made by the press outlasts the switch-off, which gives Selected below.
  s.Up(s.on);
  s.button->SetEnabled(true);
  EXPECT_EQ(s.button->CurrentSelectionState(), SelectionState::Selected);
}

// A button that shows its states its own way, as the framework's buttons do: the state change is
// the subclass's, after the base's own tint.
struct AnimatedButton : engine::Button {
  // One entry for each call of DoStateTransition, in order, so a repeated or missing change shows
  // in the comparison.
  std::vector<std::string> states;
  void DoStateTransition(SelectionState state, bool instant) override {
    // The base runs first and starts the usual tint. Without this call the subclass would record
    // the states but the graphic would never change colour.
    Button::DoStateTransition(state, instant);
    // The state's number is used as an index, so the table of names has to follow the order of the
    // enum's values.
    states.push_back(std::string(engine::EnumTraits<SelectionState>::Names()[static_cast<int>(state)].name) +
                     (instant ? " at once" : ""));
  }
};

TEST(ButtonStates, ASubclassTakesOverTheStateChange) {
  ButtonScene s;
  s.world.Destroy(s.button);
  // The frame lets the destruction finish before another button goes on the same object. From here
  // on `button` of the scene points to a destroyed component and must not be used.
  s.Frame();
  // Adding the component already records "Normal at once". The new button has the default colours,
  // since the scene's were set on the destroyed one.
  auto* animated = s.object->AddComponent<AnimatedButton>();
  s.Down(s.on);
  s.Up(s.on);
  // The button is still selected from the first press, so this one goes from Selected straight to
  // Pressed with no Highlighted before it.
  s.Down(s.on);
  s.Up(s.on);
  // A tap on nothing clears the selection, which gives the plain "Normal" entry.
  s.Tap(s.off);
  // Switching the object off and on again adds a single entry, "Normal at once": a button that
  // reappears does not fade in from an old state.
  s.object->SetActive(false);
  s.object->SetActive(true);
  animated->SetInteractable(false);
  s.Frames(10);  // the default tint fades over 0.1 s
  // The finger comes over it (Highlighted) in the frame it goes down, before the press.
  EXPECT_EQ(animated->states, (std::vector<std::string>{"Normal at once", "Highlighted", "Pressed", "Selected",
                                                        "Pressed", "Selected", "Normal", "Normal at once", "Disabled"}));
  EXPECT_EQ(s.Tint(), (Color{0.78f, 0.78f, 0.78f, 0.5f})) << "the base's tint still applies";
}

TEST(ButtonClicks, ListenersAreAddedRemovedAndClearedAndATapOnlyCountsWhenInteractable) {
  ButtonScene s;
  std::vector<std::string> heard;
  // The delegates are kept in variables because RemoveListener has to be given the same one that
  // was added.
  engine::Delegate<void()> first = [&] { heard.push_back("first"); };
  engine::Delegate<void()> second = [&] { heard.push_back("second"); };
  s.button->OnClick().AddListener(first);
  s.button->OnClick().AddListener(second);
  s.Tap(s.on);
  // The order matters in this comparison: listeners are called in the order they were added.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

  heard.clear();
  s.button->OnClick().RemoveListener(first);
  s.Tap(s.on);
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));

  heard.clear();
  s.button->SetInteractable(false);
  s.Tap(s.on);
  // The button's own switch goes back on before the group's goes off, so each of the two taps is
  // stopped by one cause alone.
  s.button->SetInteractable(true);
  s.panel->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  s.Tap(s.on);
  EXPECT_TRUE(heard.empty()) << "neither a non-interactable button nor one under a non-interactable group clicks";

  // With the group open again, only the removal of the listeners can explain that the next tap
  // stays silent.
  s.panel->GetComponent<engine::CanvasGroup>()->SetInteractable(true);
  s.button->OnClick().RemoveAllListeners();
  s.Tap(s.on);
  EXPECT_TRUE(heard.empty());
}

TEST(ButtonClicks, AThrowingListenerIsLoggedAndAListenerMayDestroyTheButton) {
  ButtonScene s;
  auto sink = std::make_shared<engine::MemoryLogSink>();
  // The log is shared by the whole program, so the sink is taken out again below before the
  // checks.
  engine::Log::AddSink(sink);
  int clicks = 0;
  // Added first on purpose: the second listener is only reached if the exception is caught around
  // each call and not around the whole list.
  s.button->OnClick().AddListener([] { throw std::runtime_error("click failed"); });
  s.button->OnClick().AddListener([&] {
    ++clicks;
    // The destruction is asked for while the button is still delivering this click, so the
    // delivery must survive the end of its own object.
    s.world.Destroy(s.object);
  });
  s.Tap(s.on);
  // Gives the destruction time to finish before the second tap.
  s.Frames(2);
  s.Tap(s.on);  // the button is gone: the tap lands on nothing
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sink->Count("click failed"), 1);
  // The tap had made the button the selected object. The event system must let go of it and not
  // keep a pointer to a destroyed object.
  EXPECT_EQ(engine::EventSystem::Of(s.world).SelectedObject(), nullptr);
}

}  // namespace

#include "engine/ui/selectables/slider.hpp"
#include "engine/ui/selectables/toggle.hpp"

namespace {

TEST(Toggle, ATapFlipsItAndShowsTheCheckAndCodeMaySetItWithOrWithoutNotice) {
  enginetest::UiTouchScene s;
  GameObject* canvas = s.Canvas("hud");
  GameObject* box = s.Element(canvas, "box", 100, 100, 80, 80);
  GameObject* check = s.Element(box, "check", 110, 110, 60, 60);
  // The check covers the tapped point (110..170 holds 140), so once shown it would be hit in place
  // of the box if it took touches.
  check->GetComponent<engine::Graphic>()->SetRaycastTarget(false);
  auto* toggle = box->AddComponent<engine::Toggle>();
  // The toggle starts off, and handing it the graphic hides the graphic at once, before any tap.
  toggle->SetCheckGraphic(check->GetComponent<engine::Graphic>());
  std::vector<bool> heard;
  toggle->OnValueChanged().AddListener([&](bool on) { heard.push_back(on); });
  EXPECT_FALSE(check->GetComponent<engine::Graphic>()->Enabled());

  s.Tap({140, 140});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->GetComponent<engine::Graphic>()->Enabled());
  // The second tap switches it off, which is the `false` in `heard`.
  s.Tap({140, 140});
  // This turns it on without calling the listener, so SetIsOn(true) after it finds nothing to
  // change.
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);  // no change, no notice
  toggle->SetInteractable(false);
  s.Tap({140, 140});
  // Two taps gave two notices. The silent set, the repeated set and the tap on the switched-off
  // toggle added none, although the toggle ends up on.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(check->GetComponent<engine::Graphic>()->Enabled());
}

// A slider across 100..300 (the track) with a fill inside it.
struct SliderScene : enginetest::UiTouchScene {
  GameObject* canvas = Canvas("hud");
  GameObject* track = Element(canvas, "track", 100, 500, 200, 40);
  // The fill begins with no width, so whatever width it shows later comes from the slider.
  GameObject* fill = Element(track, "fill", 100, 500, 0, 40, true);
  engine::Slider* slider = track->AddComponent<engine::Slider>();
  std::vector<float> heard;

  SliderScene() {
    auto* f = fill->GetComponent<engine::RectTransform>();
    // With no offset and no size delta the fill lies exactly on its anchors. Both x anchors start
    // at the left edge, and y stretches over the full height of the track.
    f->SetAnchoredPosition({0, 0});
    f->SetSizeDelta({0, 0});
    f->SetAnchorMin({0, 0});
    f->SetAnchorMax({0, 1});
    slider->SetFillRect(f);
    // The listener holds `this`, so a scene has to stay where it was constructed and must not be
    // copied or moved.
    slider->OnValueChanged().AddListener([this](float v) { heard.push_back(v); });
  }
  // Read in screen pixels. The track starts at 100 and is 200 wide, so a share of 0.5 puts this
  // edge at 200.
  float FillRight() { return fill->GetComponent<engine::RectTransform>()->ScreenRect().XMax(); }
};

TEST(Slider, ValuesAreKeptInTheRangeAndTheFillShowsTheirShare) {
  // `set` is what goes in, `value` what the slider keeps, and `share` where that lies between
  // `min` and `max`.
  struct Case {
    float min, max;
    bool whole;
    float set;
    float value, share;
  };
  // A value that is not a number compares false with everything, so an ordinary clamp could let it
  // through. The slider has to end at the minimum.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {0, 1, false, 0.25f, 0.25f, 0.25f},  {0, 1, false, -3, 0, 0},       {0, 1, false, 7, 1, 1},
      {10, 20, false, 15, 15, 0.5f},       {0, 10, true, 3.6f, 4, 0.4f},  {5, 5, false, 9, 5, 0},
      {0, 1, false, nan, 0, 0},
  };
  for (const Case& c : cases) {
    SliderScene s;
    // The range and the rounding come before the value, because SetValue keeps to the rules in
    // force when it is called. In 0..10 with whole numbers 3.6 becomes 4, share 0.4, with the fill
    // ending at 180.
    s.slider->SetRange(c.min, c.max);
    s.slider->SetWholeNumbers(c.whole);
    s.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(s.slider->Value(), c.value) << c.min << ".." << c.max << " set " << c.set;
    // An empty range such as 5..5 has a share of 0, where dividing by its width would divide by
    // zero.
    EXPECT_FLOAT_EQ(s.slider->NormalizedValue(), c.share) << c.min << ".." << c.max << " set " << c.set;
    EXPECT_FLOAT_EQ(s.FillRight(), 100 + 200 * c.share) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST(Slider, APressAndADragSetTheValueAlongTheTrackUnlessItIsNotInteractable) {
  SliderScene s;
  // On this range two pixels of track are one unit: x 150 gives 25 and x 260 gives 80.
  s.slider->SetRange(0, 100);
  s.Down({150, 520});  // a quarter of the way
  EXPECT_FLOAT_EQ(s.slider->Value(), 25);
  s.Move({260, 520});
  s.Move({500, 900});  // far past the end, off the slider: still dragging it
  s.Up({500, 900});
  // One notice for each changed value. The far point is cut to 100, and lifting the finger at the
  // same place adds nothing.
  EXPECT_EQ(s.heard, (std::vector<float>{25, 80, 100}));
  EXPECT_FLOAT_EQ(s.FillRight(), 300);

  // Moves the value away from the end without a notice, so `heard` keeps its three entries and a
  // stray change would show.
  s.slider->SetValueWithoutNotify(10);
  s.slider->SetInteractable(false);
  s.Down({250, 520});
  s.Move({280, 520});
  s.Up({280, 520});
  EXPECT_FLOAT_EQ(s.slider->Value(), 10);
  EXPECT_EQ(s.heard.size(), 3u) << "no notice without a change by a player";
}

TEST(Slider, AnInvertedRangeIsLoggedAndTakenAsEmpty) {
  SliderScene s;
  auto sink = std::make_shared<engine::MemoryLogSink>();
  engine::Log::AddSink(sink);
  // The maximum is raised to the minimum, giving the empty range 5..5, and the value is pulled
  // into it.
  s.slider->SetRange(5, 1);
  engine::Log::RemoveSink(sink);
  // The message names the object that carries the slider, here "track", so the entry can be traced
  // to a place in the scene.
  EXPECT_TRUE(sink->Contains("Slider track: the maximum 1.000000 is below the minimum 5.000000"));
  EXPECT_FLOAT_EQ(s.slider->Value(), 5);
  EXPECT_FLOAT_EQ(s.slider->MaxValue(), 5);
}

}  // namespace

#include "engine/input/key_code.hpp"
#include "engine/ui/selectables/input_field.hpp"

namespace {

using engine::KeyCode;

// A text field in the middle of the screen; keys are pressed by the script, one per frame.
struct FieldScene : enginetest::UiTouchScene {
  GameObject* canvas = Canvas("hud");
  GameObject* object = Element(canvas, "field", 100, 500, 300, 60);
  engine::InputField* field = object->AddComponent<engine::InputField>();
  Vector2 on{250, 530};
  std::vector<std::string> submitted;

  FieldScene() {
    // The text arrives as the listener's own copy, so it can be moved into the list.
    field->OnSubmit().AddListener([this](std::string text) { submitted.push_back(std::move(text)); });
  }
  void Keys(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) {
      // The press is scheduled for the frame about to run, so it must be written into the script
      // before Frame is called.
      script->KeyPress(engine::InputWhen::Frame(Next()), k);
      Frame();
    }
    Frame();  // the last release
  }
  void Shifted(KeyCode k) {
    // Shift goes down ahead of the key in the same frame, so the key is read with Shift held. It
    // is released a frame later, not in the frame of the press.
    script->KeyDown(engine::InputWhen::Frame(Next()), KeyCode::LeftShift);
    script->KeyPress(engine::InputWhen::Frame(Next()), k);
    Frame();
    script->KeyUp(engine::InputWhen::Frame(Next()), KeyCode::LeftShift);
    Frame();
  }
  void TypeText(const std::string& utf8) {
    // This skips the scripted keys and hands over ready text, which can hold characters that no
    // single key produces.
    engine::InputSystem::Of(world).TypeText(utf8);  // as the window's text input delivers it
    Frame();
  }
};

TEST(InputField, ScriptedKeysTypeAndEditAtTheCaretAndReturnSubmits) {
  FieldScene s;
  s.Keys({KeyCode::A});
  EXPECT_EQ(s.field->Text(), "") << "keys reach no field without the focus";

  s.Tap(s.on);
  // The rest of the test is about typing and would say nothing without the focus, so it stops
  // here.
  ASSERT_TRUE(s.field->IsFocused());
  s.Shifted(KeyCode::H);
  s.Keys({KeyCode::I, KeyCode::Space, KeyCode::Alpha1, KeyCode::Alpha2});
  EXPECT_EQ(s.field->Text(), "Hi 12");
  EXPECT_EQ(s.field->CaretPosition(), 5);

  // The caret goes from 5 to 3, Backspace removes the space before it, and the minus goes in at 2,
  // which leaves the caret at 3.
  s.Keys({KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::Backspace, KeyCode::Minus});
  EXPECT_EQ(s.field->Text(), "Hi-12");
  EXPECT_EQ(s.field->CaretPosition(), 3);
  // Delete at the start takes the "H". The left arrow and the Backspace after it have nothing
  // before the caret and must do nothing. End then puts the full stop last.
  s.Keys({KeyCode::Home, KeyCode::Delete, KeyCode::LeftArrow, KeyCode::Backspace, KeyCode::End, KeyCode::Period});
  EXPECT_EQ(s.field->Text(), "i-12.");

  // Return hands over the text and ends the focus, so the B of the next frame finds no field.
  s.Keys({KeyCode::Return, KeyCode::B});
  EXPECT_EQ(s.submitted, (std::vector<std::string>{"i-12."}));
  EXPECT_FALSE(s.field->IsFocused());
  EXPECT_EQ(s.field->Text(), "i-12.") << "after the submit, keys go nowhere";

  s.Tap(s.on);  // focused again (it stayed selected): the caret at the end
  s.Keys({KeyCode::Alpha7});
  // The point lies outside the field, which spans 100..400 by 500..560.
  s.Tap({500, 100});  // a tap elsewhere ends the editing
  s.Keys({KeyCode::Alpha8});
  EXPECT_EQ(s.field->Text(), "i-12.7");
  EXPECT_FALSE(s.field->IsFocused());
}

TEST(InputField, TypedTextCountsCharactersNotBytesAndKeepsToTheLimit) {
  FieldScene s;
  s.field->SetCharacterLimit(5);
  s.Tap(s.on);
  s.TypeText("При\n\x01\xff");  // Cyrillic; a line break, a control character and a stray byte dropped
  EXPECT_EQ(s.field->Text(), "При");
  // The three letters take six bytes in UTF-8, so a caret counted in bytes would stand at 6.
  EXPECT_EQ(s.field->CaretPosition(), 3);
  // The caret steps back to 2 and Backspace removes the second letter as a whole, both of its
  // bytes, leaving the caret at 1.
  s.Keys({KeyCode::LeftArrow, KeyCode::Backspace});
  EXPECT_EQ(s.field->Text(), "Пи");
  // Two characters are there, so three of the four new ones fit and the "!" is dropped. They go in
  // after the first letter and move the caret from 1 to 4.
  s.TypeText("вет!");  // at the caret, up to the limit of five characters
  EXPECT_EQ(s.field->Text(), "Пвети");
  EXPECT_EQ(s.field->CaretPosition(), 4);

  // Text set by code is cut to the limit as well. The caret stays at 4, since that is still inside
  // the new text.
  s.field->SetText("abcdefgh");
  EXPECT_EQ(s.field->Text(), "abcde");
  EXPECT_EQ(s.field->CaretPosition(), 4);
  // Lowering the limit shortens the text already there and pulls the caret back to its new end.
  s.field->SetCharacterLimit(2);
  EXPECT_EQ(s.field->Text(), "ab");
  EXPECT_EQ(s.field->CaretPosition(), 2);
}

TEST(InputField, ANonInteractableFieldTakesNoFocusAndLosesItWhenSwitchedOff) {
  FieldScene s;
  s.field->SetInteractable(false);
  s.Tap(s.on);
  s.Keys({KeyCode::A});
  EXPECT_FALSE(s.field->IsFocused());

  s.field->SetInteractable(true);
  s.Tap(s.on);
  // The group sits on the canvas, above the field, so the focus is lost through a parent and not
  // through the field's own switch.
  s.canvas->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  s.Keys({KeyCode::B});
  EXPECT_FALSE(s.field->IsFocused());
  s.canvas->GetComponent<engine::CanvasGroup>()->SetInteractable(true);
  s.Tap(s.on);
  // Hiding the object drops the focus, and showing it again does not bring the focus back, so the
  // C goes nowhere.
  s.object->SetActive(false);
  s.object->SetActive(true);
  s.Keys({KeyCode::C});
  // The text was never cleared, so this one check covers the three keys A, B and C.
  EXPECT_EQ(s.field->Text(), "");
}

}  // namespace

#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "tests/support/reference_image.hpp"

namespace {

const std::string kPressedReference = std::string(PUZZLE_SOURCE_DIR) + "/tests/engine/fixtures/ui_pressed_button_reference.png";

// Two orange buttons with a white bar for a label on a grey panel, 60 x 40 pixels: the left one held
// down by a finger, the right one untouched.
struct PressedButtonScreen : ::testing::Test, enginetest::UiTouchScene {
  const Color orange{0.9f, 0.5f, 0.1f, 1};
  engine::Button* left = nullptr;

  PressedButtonScreen() : UiTouchScene(60, 40) {
    auto* cam = world.CreateGameObject("camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    // The panel covers the whole screen, so black in a picture would mean that the panel was not
    // drawn.
    cam->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Black());
    GameObject* canvas = Canvas("hud");
    Element(canvas, "panel", 0, 0, 60, 40)->GetComponent<engine::Graphic>()->SetColor({0.3f, 0.3f, 0.35f, 1});
    // The buttons span x 4..28 and 32..56, which leaves a strip of panel between them.
    left = MakeButton(canvas, "left", 4);
    MakeButton(canvas, "right", 32);
    // This point is inside the left button and also on its label (8..24 by 18..22), so the press
    // depends on the label taking no touches.
    Down({14, 20});
    Frames(12);  // past the tint's fade
  }
  engine::Button* MakeButton(GameObject* canvas, const std::string& name, float x) {
    GameObject* go = Element(canvas, name, x, 12, 24, 16);
    // Orange is the graphic's own colour; the state's tint is multiplied onto it when the button
    // is drawn.
    go->GetComponent<engine::Graphic>()->SetColor(orange);
    auto* label = Element(go, name + " label", x + 4, 18, 16, 4)->GetComponent<engine::Graphic>();
    label->SetRaycastTarget(false);  // taps on the label go to the button
    auto* button = go->AddComponent<engine::Button>();
    // Only the pressed colour is set. The others and the fade keep their defaults, so a new state
    // needs frames before its colour is complete.
    engine::ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->SetColors(colors);
    return button;
  }
  Color At(int x, int y) {
    const engine::Framebuffer& fb = engine::RenderSystem::Of(world).Screen();
    // Here y counts up from the bottom, as in the touches, while the picture's rows count from the
    // top: y 14 of 40 is row 25.
    return fb.GetPixel(x, fb.Height() - 1 - y);
  }
};

TEST_F(PressedButtonScreen, MatchesTheReferencePicture) {
  // Checked before the picture, so that a press that never arrived is not reported as a drawing
  // error.
  ASSERT_EQ(left->CurrentSelectionState(), SelectionState::Pressed);
  testsupport::ExpectMatchesReference(engine::RenderSystem::Of(world).RenderScreen().ToImage(), kPressedReference);
}

// The reference could be wrong too: the pressed tint darkens the button it is set on, and only that.
TEST_F(PressedButtonScreen, OnlyThePressedButtonDrawsDarker) {
  // At reads what was drawn last, so the screen has to be rendered before the pixels are looked
  // at.
  engine::RenderSystem::Of(world).RenderScreen();
  // A channel may be off by 0.02, about five steps of 255, which allows for rounding to bytes. The
  // alpha is not compared.
  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
  };
  // x 6 is on the button but left of its label, which starts at 8, so the white bar cannot colour
  // this pixel.
  EXPECT_TRUE(near(At(6, 14), orange * 0.5f)) << "the pressed button";
  EXPECT_TRUE(near(At(34, 14), orange)) << "the untouched one";
  // y 30 is above both buttons, which end at 28.
  EXPECT_TRUE(near(At(28, 30), {0.3f, 0.3f, 0.35f, 1})) << "the panel";
  Up({14, 20});  // the lifted button is selected: the default selected tint, nearly white
  Frames(12);
  // The tint has changed since the last picture, so without a new one At would still read the
  // pressed button.
  engine::RenderSystem::Of(world).RenderScreen();
  // Red is 0.9 * 0.96 = 0.864 here, 0.036 below the untinted 0.9. That is more than the tolerance,
  // so an untinted button would not pass.
  EXPECT_TRUE(near(At(6, 14), orange * 0.96f));
}

}  // namespace

namespace {

// The sprite swap takes a sprite set on the image from outside (an on/off look) as the image's own.
TEST(ButtonStates, ASpriteSetOnTheImageBecomesItsOwnForTheSwap) {
  ButtonScene s;
  s.button->SetTransition(engine::Selectable::Transition::SpriteSwap);
  auto on = ButtonScene::Shape({0, 1, 0, 1});
  s.Down(s.on);
  // The pressed sprite is showing at this moment. The new one must be remembered as the image's
  // own, and not be lost when the swap next changes the picture.
  s.image->SetSprite(on);  // while pressed
  s.Up(s.on);
  // The button is selected after the release, so the swap's sprite covers the new one for now.
  EXPECT_EQ(s.image->GetSprite(), s.swaps[SelectionState::Selected]);
  s.Tap(s.off);
  // Back in Normal, the image shows the sprite set from outside and not the one the scene began
  // with.
  EXPECT_EQ(s.image->GetSprite(), on);
  // Pressed again so that the swap is in the middle of showing another sprite when it is switched
  // off.
  s.Down(s.on);
  s.button->SetTransition(engine::Selectable::Transition::ColorTint);  // the swap stops: its own sprite back
  EXPECT_EQ(s.image->GetSprite(), on);
}

}  // namespace

#include "engine/ui/text/text_label.hpp"

namespace {

TEST(InputField, ItsLabelShowsTheTextAndItsCaretStandsAtTheCaretWhileFocused) {
  FieldScene s;
  // Made without a graphic, because the text label added next does the drawing.
  GameObject* labelObject = s.Element(s.object, "label", 110, 505, 280, 50, false);
  auto* label = labelObject->AddComponent<engine::TextLabel>();
  label->SetFontSize(20);
  GameObject* caretObject = engine::GameObject::Create("caret", labelObject->GetTransform());
  auto* caretRect = caretObject->AddComponent<engine::RectTransform>();
  // The caret is a bar two units wide, tied to the label's left edge and stretched over its
  // height. Its anchored x is therefore its distance from that edge.
  caretRect->SetAnchorMin({0, 0});
  caretRect->SetAnchorMax({0, 1});
  caretRect->SetSizeDelta({2, 0});
  auto* caret = caretObject->AddComponent<engine::Graphic>();
  caret->SetRaycastTarget(false);
  s.field->SetTextComponent(label);
  s.field->SetCaret(caret);
  // Set after the label is connected, so the text has to reach the label from here on.
  s.field->SetText("wide");
  EXPECT_EQ(label->GetText(), "wide");
  EXPECT_FALSE(caret->Enabled()) << "no caret without the focus";

  s.Tap(s.on);
  ASSERT_TRUE(caret->Enabled());
  // The tap has put the caret behind the last letter. The positions are compared only with each
  // other and with the label's width, since the exact distances depend on the font.
  const float atEnd = caretRect->AnchoredPosition().x;
  s.Keys({KeyCode::LeftArrow});
  const float beforeE = caretRect->AnchoredPosition().x;
  s.Keys({KeyCode::Home});
  const float atStart = caretRect->AnchoredPosition().x;
  EXPECT_FLOAT_EQ(atStart, 0.0f);
  EXPECT_GT(beforeE, atStart);
  EXPECT_GT(atEnd, beforeE);
  EXPECT_LT(atEnd, 280.0f);

  // The caret stands at the start after Home, so the letter goes in front and the caret moves
  // behind it.
  s.Keys({KeyCode::A});
  EXPECT_EQ(label->GetText(), "awide");
  EXPECT_GT(caretRect->AnchoredPosition().x, 0.0f);
  s.Keys({KeyCode::Return});
  EXPECT_FALSE(caret->Enabled());
}

}  // namespace

#include "engine/assets/instantiate.hpp"
#include "engine/assets/json.hpp"
#include "engine/assets/object_file.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/engine_types.hpp"

namespace {

struct ClickCounter : engine::Component {
  // Tells the original and its copy apart, as each component counts only the clicks wired to
  // itself.
  int clicks = 0;
  void Count() { ++clicks; }
};

// A button as a panel file gives it: its colours, its target graphic and a click listener wired to a
// component of the same file, read, tapped, and copied (the copy's listener goes to the copy).
TEST(ButtonFile, AButtonFromAFileTintsItsTargetAndCallsItsWiredListener) {
  // The file names its types and methods as text, so they have to be registered before it is read.
  engine::RegisterEngineTypes();
  engine::TypeRegistry::RegisterComponent<ClickCounter>("UiTestClickCounter");
  engine::TypeRegistry::RegisterMethod<ClickCounter>("Count", &ClickCounter::Count);
  enginetest::UiTouchScene s;
  // A reference is an object's name, '#', then a component type. "Ok#Image" names the child, while
  // "#UiTestClickCounter" with nothing before the '#' finds the component on the root.
  const char* text = R"({
    "name": "Hud",
    "components": [
      { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
      { "type": "Canvas" }, { "type": "GraphicRaycaster" }, { "type": "UiTestClickCounter" }
    ],
    "children": [{
      "name": "Ok",
      "components": [
        { "type": "RectTransform", "fields": { "anchoredPosition": [0, 0], "sizeDelta": [200, 80] } },
        { "type": "Image", "fields": { "color": "#FF8000" } },
        { "type": "Button", "fields": {
            "transition": "ColorTint",
            "colors": { "pressedColor": "#808080", "fadeDuration": 0 },
            "targetGraphic": "Ok#Image",
            "onClick": [{ "target": "#UiTestClickCounter", "method": "Count" }] } }
      ]
    }]
  })";
  std::vector<std::string> errors;
  auto json = engine::Json::Parse(text);
  ASSERT_TRUE(json);
  auto tree = engine::ObjectFile::ReadTemplate(s.world, *json, "Hud.prefab", errors);
  ASSERT_TRUE(tree) << (errors.empty() ? "" : errors.front());
  // The tree is moved into the world, which owns it from here on; `hud` is a plain pointer into
  // it. The null parent makes it a root object.
  GameObject* hud = s.world.Adopt(std::move(tree), nullptr);
  auto* ok = hud->GetTransform().Find("Ok")->GetGameObject().GetComponent<engine::Button>();
  ASSERT_NE(ok, nullptr);

  // The fade of 0 in the file lets the tint be read with no frames in between. 0x80 is 128, so it
  // is 128 / 255.
  s.Down({270, 480});  // the middle of the screen
  EXPECT_EQ(ok->TargetGraphic()->StateTint(), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
  s.Up({270, 480});
  EXPECT_EQ(hud->GetComponent<ClickCounter>()->clicks, 1);

  GameObject* copy = engine::Instantiate(*hud);
  // The copy lies exactly over the original, so the original is hidden to leave only the copy for
  // the tap.
  hud->SetActive(false);
  s.Tap({270, 480});
  EXPECT_EQ(hud->GetComponent<ClickCounter>()->clicks, 1);
  // The copy was made after the original had counted one click. A 1 here shows that it started
  // from 0 and that its listener calls its own counter.
  EXPECT_EQ(copy->GetComponent<ClickCounter>()->clicks, 1);
}

}  // namespace
