// Touches and keys as the frame sees them, driven through scripted input (in code and from JSON):
// the phases of each finger, merged moves, order by touch-down, the multi-touch switch, key states,
// and the script format's errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"

namespace {

using engine::InputWhen;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// One frame's touches, as "finger:phase@x,y" joined by spaces.
std::string Describe() {
  // The table is indexed by the numeric value of the phase, so its order has to follow the
  // enumerators of TouchPhase.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  // The static Input calls take no world, so the text describes the world they currently resolve
  // to. Play reads it straight after stepping its own.
  for (int i = 0; i < engine::Input::TouchCount(); ++i) {
    engine::Touch t = engine::Input::GetTouch(i);
    if (!out.empty()) out += " ";
    // Coordinates are cut to whole numbers, so 9.7 would print as 9. The cases use positions that
    // are whole at each step, which keeps the comparison exact.
    out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
  }
  // A frame without touches gives "-", so that it stands out in the expected lists.
  return out.empty() ? "-" : out;
}

// Runs a script frame by frame (frames of 1/10 s) and records what each frame saw.
std::vector<std::string> Play(const engine::InputScript& script, int frames, bool multiTouch = true) {
  // Each script gets its own world, so no finger, clock or frame count carries over from the case
  // before.
  engine::World world;
  auto& input = engine::InputSystem::Of(world);
  // The switch is set before the first step, so it already governs the first contact.
  input.SetMultiTouchEnabled(multiTouch);
  // The source is a copy held by shared pointer. Playing it leaves the caller's script as it was.
  input.AddSource(std::make_shared<engine::InputScript>(script));
  std::vector<std::string> seen;
  // Scripts count frames from 1 and the list from 0, so an event for Frame(1) shows in seen[0].
  for (int i = 0; i < frames; ++i) {
    // Step first, then describe: the entry has to show what the frame just run saw.
    world.Step(0.1f);
    seen.push_back(Describe());
  }
  return seen;
}

using Frames = std::vector<std::string>;

// One scripted run. The whole list is compared, so expected needs exactly one entry for each of
// the frames played.
struct ScriptCase {
  const char* name;
  engine::InputScript script;
  int frames;
  bool multiTouch;
  Frames expected;
};

// Runs every row through Play and compares the complete list of frames, so a touch that lingers or
// shows too early fails just as a wrong phase does.
TEST(Touches, PhasesFrameByFrame) {
  std::vector<ScriptCase> cases;
  cases.push_back({"tap over frames",
                   engine::InputScript().Down(InputWhen::Frame(1), {10, 20}).Up(InputWhen::Frame(3), {10, 20}), 4, true,
                   Frames{"0:Began@10,20", "0:Stationary@10,20", "0:Ended@10,20", "-"}});
  // Both events fall in frame 2, yet only Began shows there, at 5,5. The release waits for frame 3
  // and brings its own position, 7,7. Without that wait a quick tap would never be seen as going
  // down.
  cases.push_back({"down and up between two frames: each phase still shows",
                   engine::InputScript().Down(InputWhen::Frame(2), {5, 5}).Up(InputWhen::Frame(2), {7, 7}), 4, true,
                   Frames{"-", "0:Began@5,5", "0:Ended@7,7", "-"}});
  // Frame 2 gets moves to 3,0 and 9,4 and shows one Moved at 9,4. Frame 3 moves to the place the
  // finger already has, which counts as Stationary. The lift at 12,4 changes the position too, but
  // Ended takes precedence over Moved.
  cases.push_back({"moves within a frame merge; the last position counts",
                   engine::InputScript()
                       .Down(InputWhen::Frame(1), {0, 0})
                       .Move(InputWhen::Frame(2), {3, 0})
                       .Move(InputWhen::Frame(2), {9, 4})
                       .Move(InputWhen::Frame(3), {9, 4})
                       .Up(InputWhen::Frame(4), {12, 4}),
                   5, true, Frames{"0:Began@0,0", "0:Moved@9,4", "0:Stationary@9,4", "0:Ended@12,4", "-"}});
  // With steps of 0.1 s the clock reads about 0.1 in frame 1 and 0.2 in frame 2, so the event at
  // 0.15 lands in frame 2. Cancel takes no position; the touch keeps 1,1.
  cases.push_back({"cancel",
                   engine::InputScript().Down(InputWhen::At(0.0), {1, 1}).Cancel(InputWhen::At(0.15)), 3, true,
                   Frames{"0:Began@1,1", "0:Canceled@1,1", "-"}});
  // The clock first passes 0.25 in frame 3. The lift at 0.3 sits right on that frame's clock, but
  // Began needs a frame to itself, so Ended shows in frame 4 whichever way the rounding goes.
  cases.push_back({"timed events land in the frame whose clock has reached them",
                   engine::InputScript().Down(InputWhen::At(0.25), {2, 2}).Up(InputWhen::At(0.3), {2, 2}), 4, true,
                   Frames{"-", "-", "0:Began@2,2", "0:Ended@2,2"}});
  // Finger 4 goes down before finger 1 and stays ahead of it, so the order is not by finger
  // number. In frame 3 the ended touch still holds its place; from frame 4 on finger 1 is alone in
  // the list.
  cases.push_back({"two fingers, listed in the order they went down",
                   engine::InputScript()
                       .Down(InputWhen::Frame(1), {1, 1}, 4)
                       .Down(InputWhen::Frame(2), {2, 2}, 1)
                       .Up(InputWhen::Frame(3), {1, 1}, 4)
                       .Up(InputWhen::Frame(4), {2, 2}, 1),
                   5, true,
                   Frames{"4:Began@1,1", "4:Stationary@1,1 1:Began@2,2", "4:Ended@1,1 1:Stationary@2,2", "1:Ended@2,2",
                          "-"}});
  // Finger 1 lands in frame 2 while finger 0 is down and is dropped. Lifting finger 0 in frame 3
  // does not let it in: its move and lift in frames 4 and 5 show nothing. Only its fresh contact
  // in frame 6 counts, and it keeps its own number, 1.
  cases.push_back({"multi-touch off: a second finger is ignored for its whole contact",
                   engine::InputScript()
                       .Down(InputWhen::Frame(1), {1, 1}, 0)
                       .Down(InputWhen::Frame(2), {2, 2}, 1)
                       .Up(InputWhen::Frame(3), {1, 1}, 0)
                       .Move(InputWhen::Frame(4), {3, 3}, 1)
                       .Up(InputWhen::Frame(5), {3, 3}, 1)
                       .Down(InputWhen::Frame(6), {4, 4}, 1),
                   6, false,
                   Frames{"0:Began@1,1", "0:Stationary@1,1", "0:Ended@1,1", "-", "-", "1:Began@4,4"}});
  // Four steps from 0,0 to 40,20 advance 10,5 each. The drag begins in frame 1, so the lift falls
  // in frame 1 + 4 = 5, and the last quarter of the way shows as Ended instead of a fourth Moved.
  cases.push_back({"a drag: down, even moves, up",
                   engine::InputScript().Drag(InputWhen::Frame(1), {0, 0}, {40, 20}, 4, 4), 6, true,
                   Frames{"0:Began@0,0", "0:Moved@10,5", "0:Moved@20,10", "0:Moved@30,15", "0:Ended@40,20", "-"}});
  // EXPECT lets the remaining rows run after a failure, and the name tells which row it was.
  for (const auto& c : cases) EXPECT_EQ(Play(c.script, c.frames, c.multiTouch), c.expected) << c.name;
}

// Drives the input system directly, without a script, to check the movement between frames and the
// answer for an index that has no touch.
TEST(Touches, DeltaPositionAndOutOfRangeIndex) {
  // Collects the log during the test, so that the message about the bad index can be checked at
  // the end.
  engine::ScopedLogCapture log;
  engine::World world;
  auto& input = engine::InputSystem::Of(world);
  input.PointerDown(0, {10, 10});
  world.Step(0.1f);
  // A new touch has no earlier position, so its delta is zero and not the distance from the
  // origin.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));
  input.PointerMove(0, {13, 6});
  world.Step(0.1f);
  // From 10,10 to 13,6 is +3 and -4: the delta is the new position minus that of the frame before.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(3, -4));
  // One touch is down, so index 1 is just past the end. The call logs the problem and returns a
  // placeholder with finger -1 and phase Canceled, which cannot be mistaken for a touch that has
  // just begun.
  engine::Touch missing = input.GetTouch(1);
  EXPECT_EQ(missing.fingerId, -1);
  EXPECT_EQ(missing.phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains("out of range"));
}

// Records the key state of seven frames first and checks it afterwards, so the frames with no
// change are covered as well as those with an event.
TEST(Keys, DownHeldUpAndAnyKey) {
  engine::World world;
  auto script = std::make_shared<engine::InputScript>();
  script->KeyDown(InputWhen::Frame(1), KeyCode::F1)
      .KeyUp(InputWhen::Frame(3), KeyCode::F1)
      .KeyPress(InputWhen::Frame(5), KeyCode::Space);
  // The system shares ownership of the script, so the test can still ask it at the end whether it
  // has finished.
  engine::InputSystem::Of(world).AddSource(script);
  struct {
    // The fields any and anyDown concern the whole keyboard and are filled in only for f1; the
    // space rows hold false there.
    bool down, held, up, any, anyDown;
  } f1[7], space[7];
  // Index i holds frame i + 1, so f1[2] is frame 3, where F1 is released.
  for (int i = 0; i < 7; ++i) {
    world.Step(0.1f);
    f1[i] = {engine::Input::GetKeyDown(KeyCode::F1), engine::Input::GetKey(KeyCode::F1), engine::Input::GetKeyUp(KeyCode::F1),
             engine::Input::AnyKey(), engine::Input::AnyKeyDown()};
    space[i] = {engine::Input::GetKeyDown(KeyCode::Space), engine::Input::GetKey(KeyCode::Space),
                engine::Input::GetKeyUp(KeyCode::Space), false, false};
  }
  // F1: down in frame 1, held 1-2, up in frame 3.
  EXPECT_TRUE(f1[0].down && f1[0].held && !f1[0].up && f1[0].any && f1[0].anyDown);
  EXPECT_TRUE(!f1[1].down && f1[1].held && !f1[1].up && f1[1].any && !f1[1].anyDown);
  // The frame of the release reports up, but neither held nor any key: a key that has just gone up
  // no longer counts as pressed.
  EXPECT_TRUE(!f1[2].down && !f1[2].held && f1[2].up && !f1[2].any);
  EXPECT_TRUE(!f1[3].down && !f1[3].held && !f1[3].up);
  // Space pressed and released between frames: down in frame 5, up in frame 6.
  EXPECT_TRUE(space[4].down && space[4].held && !space[4].up);
  EXPECT_TRUE(!space[5].down && !space[5].held && space[5].up);
  // The up state lasts a single frame.
  EXPECT_TRUE(!space[6].down && !space[6].held && !space[6].up);
  // After seven frames the script has nothing left to hand over, the second half of the key press
  // included.
  EXPECT_TRUE(script->Finished());
}

// Walks the values from 0 up to Count, so the codes have to be contiguous. Reading each name back
// also proves it unique: if two codes shared a name, the lookup could return only one of them and
// the other would fail.
TEST(KeyCodes, EveryCodeHasAUniqueNameThatReadsBack) {
  for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
    auto key = static_cast<KeyCode>(i);
    std::string_view name = engine::KeyCodeName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_EQ(engine::KeyCodeFromName(name), key) << name;
  }
  // An unknown name gives an empty result and not some default key.
  EXPECT_FALSE(engine::KeyCodeFromName("Hyper"));
}

// Covers each event type, both ways to give a position ("x" and "y", or an array), and both kinds
// of time. Compound events are stored as their simple parts, so the indices below count parts and
// not JSON entries.
TEST(InputScriptFile, ReadsEveryKindOfEvent) {
  auto json = nlohmann::json::parse(R"({"events": [
    {"frame": 1, "type": "down", "x": 100, "y": 200},
    {"frame": 2, "type": "move", "position": [110, 190]},
    {"frame": 3, "type": "up", "x": 120, "y": 180, "finger": 0},
    {"time": 0.5, "type": "drag", "from": [0, 0], "to": [50, 50], "duration": 0.2, "steps": 2, "finger": 2},
    {"time": 1.0, "type": "cancel", "finger": 2},
    {"time": 1.0, "type": "key", "key": "F1"},
    {"frame": 20, "type": "keyDown", "key": "Escape"},
    {"frame": 21, "type": "keyUp", "key": "Escape"}
  ]})");
  std::string error;
  auto script = engine::InputScript::FromJson(json, "bot.json", &error);
  // ASSERT, because the lines below dereference the script.
  ASSERT_TRUE(script) << error;
  const auto& e = script->Events();
  // The sum follows the file: down, move and up give 3; the drag gives 4 (down, two moves, up);
  // the cancel 1; the key press 2 (down and up); keyDown and keyUp 2. That makes 12.
  ASSERT_EQ(e.size(), 3u + 4u + 1u + 2u + 2u);
  EXPECT_EQ(e[0].kind, engine::InputScript::Kind::Down);
  EXPECT_EQ(e[0].when.frame, 1);
  EXPECT_EQ(e[1].position, Vector2(110, 190));
  EXPECT_EQ(e[3].finger, 2);                       // the drag's down
  EXPECT_NEAR(e[6].when.seconds, 0.7, 1e-9);       // and its up, after its duration
  EXPECT_EQ(e[6].position, Vector2(50, 50));
  // Index 7 is the cancel, so 8 and 9 are the two halves of the single "key" entry.
  EXPECT_EQ(e[8].key, KeyCode::F1);
  EXPECT_EQ(e[9].kind, engine::InputScript::Kind::KeyUp);
  EXPECT_EQ(e[10].key, KeyCode::Escape);
}

// Several rows aim at the limits of number types. 4294967296 is 2 to the power 32 and would wrap
// to finger 0 in 32 bits; 1e39 is above the largest float, about 3.4e38; a drag starting at frame
// 2147483647 would overflow an int once its duration of 5 is added. Each has to be refused by its
// value, before it is narrowed.
TEST(InputScriptFile, BadEventsNameTheirFault) {
  struct {
    // The text has to be well-formed JSON, since the parser would otherwise throw before the
    // script reader saw it. The expected string is only a part of the message.
    const char* text;
    const char* expected;
  } cases[] = {
      {R"([])", "expected an object with the array \"events\""},
      {R"({"events": [{"type": "down", "x": 1, "y": 2}]})", "events[0]: give exactly one of \"time\" and \"frame\""},
      {R"({"events": [{"frame": 0, "type": "down", "x": 1, "y": 2}]})", "\"frame\" is a whole number from 1"},
      {R"({"events": [{"time": -1, "type": "down", "x": 1, "y": 2}]})", "\"time\" is seconds"},
      {R"({"events": [{"frame": 1, "type": "down", "x": 1}]})", "needs \"x\" and \"y\""},
      {R"({"events": [{"frame": 1, "type": "pinch"}]})", "unknown type \"pinch\""},
      {R"({"events": [{"frame": 1, "type": "key", "key": "Hyper"}]})", "needs a known \"key\""},
      {R"({"events": [{"frame": 1, "type": "drag", "from": [0, 0]}]})", "\"drag\" needs \"from\" and \"to\""},
      {R"({"events": [{"frame": 1, "type": "up", "x": 1, "y": 1, "finger": -2}]})", "\"finger\""},
      {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1}, 5]})", "events[1]: an event is an object"},
      // Numbers past their type or past the documented bounds are refused, never cut or wrapped.
      {R"({"events": [{"frame": 99999999999, "type": "down", "x": 1, "y": 2}]})", "\"frame\" is a whole number from 1 to 1000000000"},
      {R"({"events": [{"frame": 2147483647, "type": "drag", "from": [0, 0], "to": [1, 1], "duration": 5}]})", "\"frame\""},
      {R"({"events": [{"frame": 1, "type": "drag", "from": [0, 0], "to": [1, 1], "duration": 3e9}]})", "\"duration\" is 0 to 1000000000"},
      {R"({"events": [{"frame": 1, "type": "drag", "from": [0, 0], "to": [1, 1], "steps": 2000000000}]})", "\"steps\" is a whole number from 1 to 1000"},
      {R"({"events": [{"time": 1e300, "type": "down", "x": 1, "y": 2}]})", "\"time\" is seconds"},
      {R"({"events": [{"frame": 1, "type": "down", "x": 1e39, "y": 2}]})", "needs \"x\" and \"y\""},
      {R"({"events": [{"frame": 1, "type": "drag", "from": [0, -1e300], "to": [1, 1]}]})", "\"drag\" needs \"from\" and \"to\""},
      {R"({"events": [{"frame": 1, "type": "up", "x": 1, "y": 1, "finger": 4294967296}]})", "\"finger\""},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::InputScript::FromJson(nlohmann::json::parse(c.text), "bot.json", &error)) << c.text;
    // The name passed in heads the message, so whoever wrote the script can tell which file is at
    // fault.
    EXPECT_NE(error.find("bot.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // A file that cannot be opened is reported the same way as a bad event: an empty result and a
  // text in error.
  EXPECT_FALSE(engine::InputScript::LoadFile("/no/such/script.json", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
