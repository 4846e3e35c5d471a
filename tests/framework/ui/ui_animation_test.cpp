// The animation-event protocol and the clip player: a raise calls its owner back once, when every
// started animation has ended; the clip player picks its clip, reports each play's start and end in
// order, and ends a play however it is cut short (a new play, a stop, its object switched off or
// destroyed, a restart in between).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/clip_animator.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "framework/framework_types.hpp"
#include "framework/ui/ui_anim_event_handler.hpp"
#include "framework/ui/ui_animation_component.hpp"

namespace {

using namespace Quelvar::Core::Ui;
// Drives the animation-event raise with scripted listeners and the clip player with short clips
// made in code, both advanced by stepping a world in frames of this length. A play reports +1 when
// it starts and -1 when it ends. The raise must turn the reports of its listeners into a single
// callback, while the clip tests write them to a journal and compare the order. Frame counts in
// the tests are chosen against clip lengths, so changing this constant or a length shifts what
// they prove.
constexpr float kFrame = 1.0f / 60.0f;

// The clip gets a name, a length and a wrap mode but no curves, as the tests look only at which
// clip plays and for how long.
std::shared_ptr<engine::AnimationClip> MakeClip(const std::string& name, float length,
                                                engine::ClipWrapMode mode = engine::ClipWrapMode::Once) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetName(name);
  clip->SetLength(length);
  clip->SetWrapMode(mode);
  return clip;
}

// A listener that reports a start and its end a given number of frames later (0: during the raise).
class DelayedPlayer : public UiBaseAnimUtil {
 public:
  int endAfterFrames = 0;
  // Reports the start at once. With no delay the end follows before this returns; otherwise the
  // reporter is kept and Update sends the end.
  void PlayByType(AnimType, PlayStateReporter playState) override {
    ChangePlayState(playState, true);
    if (endAfterFrames == 0) {
      OnPlayEnded(playState);
    } else {
      pending_ = playState;
      left_ = endAfterFrames;
    }
  }
  // Reports once more after its end, as a careless player would.
  bool reportsLate = false;

 protected:
  void Update() override {
    // The order matters: with nothing pending the counter is left alone. A delay of 2 is brought
    // to 1 by the first update and to 0 by the second, which reports.
    if (!pending_ || --left_ > 0) return;
    OnPlayEnded(pending_);
    if (reportsLate) {
      // A complete extra pair, so a handler that kept counting would reach zero a second time and
      // call its owner again.
      ChangePlayState(pending_, true);
      OnPlayEnded(pending_);
    }
    // Dropping the reporter keeps later updates from sending the end again.
    pending_ = nullptr;
  }

 private:
  PlayStateReporter pending_;
  int left_ = 0;
};

struct RaiseCase {
  const char* name;
  bool hasEvent;
  std::vector<int> listenerEnds;  // per listener: frames until its end (0: during the raise)
  bool lateReports;
  int callbackFrame;  // frames after the raise at which the callback has run (0: at once)
};
void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class Raise : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(Raise, CallsTheOwnerBackOnceWhenEveryStartedAnimationHasEnded) {
  const RaiseCase& c = GetParam();
  engine::World world;
  Quelvar::Core::RegisterFrameworkTypes();
  auto* owner = world.CreateGameObject("owner");
  TarnellEventAnimType event;
  for (int frames : c.listenerEnds) {
    auto* player = owner->AddComponent<DelayedPlayer>();
    player->endAfterFrames = frames;
    player->reportsLate = c.lateReports;
    ASSERT_TRUE(event.Wire(*player, "PlayByType"));
  }
  int calls = 0;
  UiAnimEventHandler::Invoke(c.hasEvent ? &event : nullptr, AnimType::Hide, [&] { ++calls; });
  // The check comes before the step, so frame 0 is the state right after the raise and frame n the
  // state after n steps. Running on to frame 5 also shows that the callback does not come twice.
  for (int frame = 0; frame <= 5; ++frame) {
    EXPECT_EQ(calls, frame >= c.callbackFrame ? 1 : 0) << "frame " << frame;
    world.Step(kFrame);
  }
}

// With ends {0, 2} the first listener has started and ended before the second starts, so the
// running count is back at zero in the middle of the raise; the callback must still wait for frame
// 2. With {1, 3} and late reports, the extra pair at frame 1 falls while the second listener is
// running, and the one at frame 3 comes after the last end; the owner hears once, at frame 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Raise,
    ::testing::Values(RaiseCase{"NoEvent", false, {}, false, 0}, RaiseCase{"NoListener", true, {}, false, 0},
                      RaiseCase{"StartAndEndInsideTheRaise", true, {0}, false, 0},
                      RaiseCase{"OneInsideOneTwoFramesLater", true, {0, 2}, false, 2},
                      RaiseCase{"LateReportsChangeNothing", true, {1, 3}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A player object with three clips: "show" (0.1 s), "hide" (0.2 s) and "loop" (looping), mapped
// Show -> 0 and Hide -> 1.
class ClipPlayer : public ::testing::Test {
 protected:
  // The order of AddClip gives the indices: show 0, hide 1, loop 2. The loop has no kind mapped to
  // it, so tests reach it by index or by random draw.
  ClipPlayer() {
    engine::Log::SetConsoleOutput(false);
    object = world.CreateGameObject("panel");
    animator = object->AddComponent<engine::ClipAnimator>();
    animator->AddClip(MakeClip("show", 0.1f));
    animator->AddClip(MakeClip("hide", 0.2f));
    animator->AddClip(MakeClip("loop", 0.5f, engine::ClipWrapMode::Loop));
    player = object->AddComponent<UiAnimationComponent>();
    player->m_animClipTypes = {{0, AnimType::Show}, {1, AnimType::Hide}};
  }
  PlayStateReporter Journal(const std::string& name) {
    return [this, name](int n) { journal.push_back(name + (n > 0 ? " +1" : " -1")); };
  }
  // Gives the first of the three names that is playing, or an empty string when none is.
  std::string Playing() {
    for (const char* name : {"show", "hide", "loop"}) {
      if (animator->IsPlaying(name)) return name;
    }
    return "";
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }

  // Before the world: a play still watched when the world goes ends then, and reports here.
  std::vector<std::string> journal;
  engine::ScopedLogCapture log;
  engine::World world;
  engine::GameObject* object = nullptr;
  engine::ClipAnimator* animator = nullptr;
  UiAnimationComponent* player = nullptr;
};

TEST_F(ClipPlayer, PicksTheClipByKindIndexAndRange) {
  struct Case {
    const char* name;
    std::function<void(UiAnimationComponent&, PlayStateReporter)> play;
    const char* clip;  // "" when none starts
    const char* warning;
  };
  // There are three clips, so 3 is the first index out of range. Equal bounds of 1 and 1 must give
  // clip 1, not an empty range.
  const Case cases[] = {
      {"by kind", [](auto& p, auto r) { p.PlayByType(AnimType::Hide, r); }, "hide", nullptr},
      {"unmapped kind", [](auto& p, auto r) { p.PlayByType(AnimType::Pressed, r); }, "", "Trying to play Null clip"},
      {"by index", [](auto& p, auto r) { p.PlayByIndex(2, r); }, "loop", nullptr},
      {"index past the end", [](auto& p, auto r) { p.PlayByIndex(3, r); }, "", "Trying to play Null clip"},
      {"negative index", [](auto& p, auto r) { p.PlayByIndex(-1, r); }, "", "Trying to play Null clip"},
      {"equal range bounds", [](auto& p, auto r) { p.PlayRandomRange(1, 1, r); }, "hide", nullptr},
  };
  for (const Case& c : cases) {
    // A stopped play reports its end only when the frame runs, so the step comes before the clear;
    // otherwise the last case's "p -1" would land in this case's journal.
    player->Stop();
    Step();
    journal.clear();
    // Cases without a warning count a placeholder text, which avoids building a string from a null
    // pointer.
    const int warningsBefore = log.Count(c.warning ? c.warning : "(none)");
    c.play(*player, Journal("p"));
    EXPECT_EQ(Playing(), c.clip) << c.name;
    if (c.warning) {
      EXPECT_EQ(log.Count(c.warning), warningsBefore + 1) << c.name;
      EXPECT_EQ(journal, (std::vector<std::string>{"p +1", "p -1"})) << c.name << ": a play that cannot start ends at once";
    } else {
      EXPECT_EQ(journal, std::vector<std::string>{"p +1"}) << c.name;
    }
  }
}

TEST_F(ClipPlayer, RandomDrawsReachEveryClip) {
  // A fixed seed makes the draws repeatable, and 60 of them over three clips leave practically no
  // chance of missing one. Each draw also cuts the previous play short, here with an empty
  // reporter.
  engine::Random::Shared().SetSeed(7);
  std::set<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    player->PlayRandom(PlayStateReporter());
    drawn.insert(Playing());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"show", "hide", "loop"}));
  EXPECT_EQ(player->CountClips(), 2) << "the kind mappings, not the clips";
}

TEST_F(ClipPlayer, APlayEndsWhenItsClipHasEndedOnceOnly) {
  player->PlayByType(AnimType::Show, Journal("show"));
  // Five frames are about 0.083 s, still inside the 0.1 s clip; the next five bring it to about
  // 0.167 s, past its end.
  Step(5);
  EXPECT_EQ(journal, std::vector<std::string>{"show +1"});
  Step(5);  // 0.1 s has passed
  EXPECT_EQ(journal, (std::vector<std::string>{"show +1", "show -1"}));
  EXPECT_FALSE(player->IsPlaying());
  Step(10);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ClipPlayer, ANewPlayEndsTheWatchedOneBeforeItsClipStarts) {
  int callbackEnds = 0;
  player->PlayByIndex(2, [&] { ++callbackEnds; });  // a loop: it only ends when cut short
  // 40 frames are about 0.67 s, more than the loop's 0.5 s, so one full pass must not count as an
  // end.
  Step(40);
  EXPECT_EQ(callbackEnds, 0);
  // Notes which clip is playing at the moment of each report, which shows that the new start is
  // reported while the loop still runs, before the clips are switched.
  player->PlayByType(AnimType::Hide, [&](int n) {
    journal.push_back(std::string("hide ") + (n > 0 ? "+1" : "-1") + " while " + (Playing().empty() ? "-" : Playing()));
  });
  EXPECT_EQ(callbackEnds, 1) << "the interrupted loop reports its end";
  EXPECT_EQ(journal.front(), "hide +1 while loop") << "the new play's start comes first";
  EXPECT_EQ(Playing(), "hide");
}

TEST_F(ClipPlayer, AStoppedPlayEndsAtTheEndOfThatFrame) {
  player->PlayByIndex(2, Journal("loop"));
  Step(3);
  player->Stop();
  // Stop itself reports nothing; the end arrives with the next step.
  EXPECT_EQ(journal, std::vector<std::string>{"loop +1"});
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"loop +1", "loop -1"}));
}

TEST_F(ClipPlayer, AnInterruptedQueueReportsItsEndOnce) {
  player->PlayQueue(Journal("queue"));
  EXPECT_EQ(Playing(), "show");
  // Eight frames are about 0.133 s: past "show" at 0.1 s and inside "hide", which runs on to 0.3
  // s.
  Step(8);
  EXPECT_EQ(Playing(), "hide") << "the next clip of the queue";
  player->PlayByType(AnimType::Show, Journal("show"));
  EXPECT_EQ(journal, (std::vector<std::string>{"queue +1", "show +1", "queue -1"}));
  // Half a second outlasts all that was left of the queue, so a queue still being watched would
  // have reported a second end by now.
  Step(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "queue -1"), 1);
}

TEST_F(ClipPlayer, AFullQueueEndsAfterItsLastClip) {
  animator->Stop();
  // A separate player with two clips that run once, because the fixture's list has a looping clip
  // that would keep a queue from ending by itself.
  auto* two = world.CreateGameObject("two");
  auto* a2 = two->AddComponent<engine::ClipAnimator>();
  a2->AddClip(MakeClip("a", 0.1f));
  a2->AddClip(MakeClip("b", 0.1f));
  auto* p2 = two->AddComponent<UiAnimationComponent>();
  int ended = 0;
  p2->PlayQueue([&] { ++ended; });
  Step(8);
  EXPECT_TRUE(a2->IsPlaying("b"));
  EXPECT_EQ(ended, 0);
  // Sixteen frames in all are about 0.267 s, past the 0.2 s that both clips take together.
  Step(8);
  EXPECT_EQ(ended, 1);
}

TEST_F(ClipPlayer, APlayEndsWhenItsObjectIsSwitchedOffOrDestroyed) {
  player->PlayByIndex(2, Journal("off"));
  // Unlike Stop, switching the object off reports the end within the call, with no step needed.
  object->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"off +1", "off -1"}));
  object->SetActive(true);
  player->PlayByIndex(2, Journal("gone"));
  world.Destroy(object);
  // Read before any step, so the end has to come from Destroy itself; the steps after it check
  // that it is not repeated.
  EXPECT_EQ(journal.back(), "gone -1");
  Step(3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "gone -1"), 1);
}

TEST_F(ClipPlayer, APlayOnAnInactiveObjectEndsAtOnceWithItsWarning) {
  object->SetActive(false);
  player->PlayByType(AnimType::Show, Journal("p"));
  // The pair is still complete, so whoever counts starts against ends is not left waiting for a
  // play that never ran.
  EXPECT_EQ(journal, (std::vector<std::string>{"p +1", "p -1"}));
  EXPECT_EQ(log.Count("Try to play animation on disabled object"), 1);
}

TEST_F(ClipPlayer, RestartShowsTheFirstFrameAndAPlayRunsAgainAfterIt) {
  player->PlayByType(AnimType::Show, Journal("first"));
  Step(10);
  player->Restart();
  // Restart leaves the animator disabled, so the next play has to enable it again or its clip
  // would stand still.
  EXPECT_FALSE(animator->Enabled());
  player->PlayByType(AnimType::Hide, Journal("again"));
  EXPECT_TRUE(animator->Enabled());
  // Six frames are half of the 0.2 s "hide" clip; with the eight below it is past its 12 frames,
  // and the end must have come.
  Step(6);
  EXPECT_EQ(Playing(), "hide") << "the clip advances with the component running";
  Step(8);
  EXPECT_EQ(journal.back(), "again -1");
}

// The base class has no clip to wait for, so both calls report the start and the end before they
// return, without a world step. A raise that reaches such a player can therefore still finish.
TEST(UiBaseAnimUtil, ABarePlayerStartsAndEndsAtOnce) {
  engine::World world;
  auto* player = world.CreateGameObject("bare")->AddComponent<UiBaseAnimUtil>();
  std::vector<int> reports;
  player->PlayByType(AnimType::Show, [&](int n) { reports.push_back(n); });
  player->PlayQueue([&](int n) { reports.push_back(n); });
  EXPECT_EQ(reports, (std::vector<int>{1, -1, 1, -1}));
}

}  // namespace
