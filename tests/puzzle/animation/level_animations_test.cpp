// The picture's level animations: the mask fade at start; on victory the analytics report, the root
// swap, the six ticks, the pulse, then the clips or the idle bob; nothing started after the picture
// is gone; and the clip-driven haptic patterns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/ui/ui_animation_component.hpp"
#include "puzzle/animation/level_animator.hpp"
#include "puzzle/animation/sliced_object_animations.hpp"
#include "puzzle/animation/vibration_animator.hpp"
#include "shell/ads/game_analytics.hpp"
#include "shell/records/player.hpp"
#include "tests/puzzle/support/picture_test.hpp"
#include "tests/support/kit_session.hpp"

namespace gametest {
namespace {

using Game::Animation::LevelAnimator;
using Game::Animation::VibrationAnimator;
using GameModes::Sliced::Core::SlicedObjectAnimations;
using GameModes::Sliced::Core::SlicedObjectRoot;
using Quelvar::Core::Ui::UiAnimationComponent;

// A clip with no curves: the tests only ask which name is playing and when it ends, so a name and
// a length are enough.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetName(name);
  clip->SetLength(length);
  return clip;
}

// A picture root as the level files make it: the three roots, a mask with its view, the clip player
// (clips mapped or not), the vibration animator and the level animator.
// The kit runs on the simulated library, so the completion report reaches its analytics file.
class LevelAnimations : public PictureTest {
 protected:
  // The world comes from the base fixture, so it already exists when the kit is built on it; the
  // kit starts by stepping that same world. The player data is static, so it is reset before the
  // level is set.
  LevelAnimations() : kit(world, testsupport::KitSession::FastConfig()) {
    kit.Start([this] { Step(); });
    Game::Data::Player::Reset();
    Game::Data::Player::playerInfo = Game::Data::Player::PlayerInfo{};
    // Zero-based: a stored 2 is the level that the completion report must number 3.
    Game::Data::Player::playerInfo->_level = 2;
  }
  // Leaves no level behind in the static player data for the next test.
  ~LevelAnimations() override { Game::Data::Player::Reset(); }

  // Call once per test, before using the pointers below. Without a clip player, mappedClips has no
  // effect and clips stays null; without vibration, that pointer stays null too.
  void Build(int mappedClips, bool withClipPlayer = true, bool withVibration = true) {
    root = engine::GameObject::Create("Picture");
    game = engine::GameObject::Create("GameRoot", root->GetTransform());
    animationRoot = engine::GameObject::Create("AnimationRoot", root->GetTransform());
    // Starts inactive, so that the swap on victory shows up as a change. The mask is switched off
    // below for the same reason.
    animationRoot->SetActive(false);
    engine::GameObject::Create("EffectRoot", root->GetTransform());
    mask = engine::GameObject::Create("Mask", root->GetTransform());
    maskRenderer = mask->AddComponent<engine::SpriteRenderer>();
    auto* maskView = mask->AddComponent<ItemView>();
    maskView->_spriteRenderer = engine::Handle<engine::SpriteRenderer>(maskRenderer);
    mask->SetActive(false);
    root->AddComponent<SlicedObjectRoot>()->Init();
    if (withClipPlayer) {
      clips = root->AddComponent<engine::ClipAnimator>();
      clips->AddClip(Clip("celebrate", 0.5f));
      clips->AddClip(Clip("wave", 0.5f));
      auto* player = root->AddComponent<UiAnimationComponent>();
      // Entry i refers to the clip added i-th: 0 is celebrate, 1 is wave. With zero entries the
      // clips exist but none is mapped, which is the case that leads to the bob.
      for (int i = 0; i < mappedClips; ++i) player->m_animClipTypes.push_back({i, Quelvar::Core::Ui::AnimType::Normal});
    }
    if (withVibration) vibration = root->AddComponent<VibrationAnimator>();
    animator = root->AddComponent<LevelAnimator>();
    animator->ActiveLevelName = "Level-3";
    animator->InitDefaultAnimation(std::make_shared<SlicedObjectAnimations>(
        &animationRoot->GetTransform(), &mask->GetTransform(), std::vector<engine::Handle<ItemView>>{}));
  }
  // Steps until `seconds` of game time have passed since the last call.
  void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // The bob moves the whole picture, so its height is read on the root, while the pulse scales
  // only the animation root.
  float Y() { return root->GetTransform().Position().y; }
  float PulseScale() { return animationRoot->GetTransform().LocalScale().x; }

  // Set by Build and owned by the world; they dangle once the picture is destroyed.
  engine::GameObject* root = nullptr;
  engine::GameObject* game = nullptr;
  engine::GameObject* animationRoot = nullptr;
  engine::GameObject* mask = nullptr;
  engine::SpriteRenderer* maskRenderer = nullptr;
  engine::ClipAnimator* clips = nullptr;
  VibrationAnimator* vibration = nullptr;
  LevelAnimator* animator = nullptr;
  testsupport::KitSession kit;
};

// A duration of 0 means the default of 0.25 s, or 15 frames. The two runs step 8 and then 9
// frames, so the first check falls inside the fade and the last one after it.
TEST_F(LevelAnimations, TheMaskFadesInAtStartOver025sForZero) {
  Build(0);
  animator->PlayShowLevel(0.0f);
  EXPECT_TRUE(mask->ActiveSelf());
  EXPECT_NEAR(maskRenderer->GetColor().a, 0.0f, 1e-4f);
  Run(0.125f);
  EXPECT_GT(maskRenderer->GetColor().a, 0.1f);
  EXPECT_LT(maskRenderer->GetColor().a, 0.99f) << "still fading half-way";
  Run(0.15f);
  EXPECT_NEAR(maskRenderer->GetColor().a, 1.0f, 1e-4f);
}

// The end in order: report, swap, ticks with the pulse, then the bob between the same two heights.
TEST_F(LevelAnimations, VictoryReportsSwapsTicksPulsesThenBobsWithoutClips) {
  Build(0);
  const float y = Y();
  engine::Task<void> end = animator->PlayEndLevel();
  // The report reaches the kit's analytics at once, with the level's 1-based number.
  std::vector<nlohmann::json> completed = kit.Analytics("trackLevelCompleted");
  // Checked before any frame is stepped: the report and the root swap happen inside the call
  // itself.
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]["tag"], "Level-3");
  EXPECT_EQ(completed[0]["level"], 3);
  EXPECT_FALSE(game->ActiveSelf());
  EXPECT_TRUE(animationRoot->ActiveSelf());
  // 21 frames, close to the top of the pulse; the next 18 bring the total to 0.65 s, just past its
  // 0.6 s end.
  Run(0.35f);
  EXPECT_NEAR(PulseScale(), 1.2f, 0.02f);
  EXPECT_FALSE(end.IsCompleted());
  Run(0.3f);
  EXPECT_EQ(Vibrations(), 6) << "six ticks over 0.6 s";
  EXPECT_NEAR(PulseScale(), 1.0f, 1e-3f);
  EXPECT_TRUE(end.IsCompleted());
  // Each 1.5 s is one half of the bob: up by 0.2, back down, up again. The 0.05 s already run
  // since the pulse ended is absorbed by the tolerance.
  Run(1.5f);
  EXPECT_NEAR(Y(), y + 0.2f, 0.02f);
  Run(1.5f);
  EXPECT_NEAR(Y(), y, 0.02f);
  Run(1.5f);
  EXPECT_NEAR(Y(), y + 0.2f, 0.02f) << "the bob goes on from the same start";
  EXPECT_EQ(Vibrations(), 6);
}

TEST_F(LevelAnimations, WithTwoClipsEntryZeroThenEntryOnePlay) {
  Build(2);
  engine::Task<void> end = animator->PlayEndLevel();
  // 37 frames, just past the 0.6 s pulse, so the first clip has barely begun. It lasts 0.5 s, so
  // the further 0.55 s ends inside the second.
  Run(0.62f);
  ASSERT_TRUE(end.IsCompleted());
  EXPECT_TRUE(clips->IsPlaying("celebrate"));
  Run(0.55f);
  EXPECT_TRUE(clips->IsPlaying("wave"));
  const float y = Y();
  Run(1.0f);
  EXPECT_NEAR(Y(), y, 1e-4f) << "no bob when the picture has clips";
}

TEST_F(LevelAnimations, WithoutThePulseTheClipsOrBobStartAtOnce) {
  Build(0);
  animator->_isPlayDefaultAnimation = false;
  const float y = Y();
  engine::Task<void> end = animator->PlayEndLevel();
  EXPECT_TRUE(end.IsCompleted());
  // Half of the 1.5 s rise, hence half of the 0.2 height. The six ticks do not depend on the pulse
  // and are over by 0.95 s.
  Run(0.75f);
  EXPECT_NEAR(Y(), y + 0.1f, 0.02f);
  EXPECT_NEAR(PulseScale(), 1.0f, 1e-4f);
  Run(0.2f);
  EXPECT_EQ(Vibrations(), 6);
}

TEST_F(LevelAnimations, AMissingClipPlayerCountsAsNoClipsAndBobs) {
  Build(0, false);
  animator->_isPlayDefaultAnimation = false;
  const float y = Y();
  (void)animator->PlayEndLevel();
  Run(1.5f);
  EXPECT_NEAR(Y(), y + 0.2f, 0.02f);
}

TEST_F(LevelAnimations, APictureDestroyedDuringThePulseStartsNothingAfterIt) {
  Build(2);
  engine::Task<void> end = animator->PlayEndLevel();
  Run(0.2f);
  // Only 0.2 s into the pulse. The awaited task must still complete, and quietly, or whoever waits
  // for the end would hang. From here on only the task and the log may be used, not the fixture's
  // pointers.
  world.Destroy(root);
  Run(1.0f);
  EXPECT_TRUE(end.IsCompleted());
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 0);
}

// One row of the tick test: muted sets the animator's own mute flag, haptics the global switch,
// and ticks is the total expected. A started interval counts in full, so 0.65 s gives 7 ticks
// where 0.6 s gives 6.
struct TickCase {
  const char* name;
  float seconds;
  bool muted;
  bool haptics;
  int ticks;
};

TEST_F(LevelAnimations, TheCompletionTicksEvery100ms) {
  const TickCase cases[] = {
      {"0.6 s", 0.6f, false, true, 6}, {"0.65 s", 0.65f, false, true, 7}, {"none", 0.0f, false, true, 0},
      {"muted clips do not mute it", 0.6f, true, true, 6}, {"haptics off", 0.6f, false, false, 0},
  };
  Build(0);
  for (const TickCase& c : cases) {
    device.ClearRecords();
    Quivra::VibroManager::ChangeState(c.haptics);
    vibration->isMuteVibrationAnimation = c.muted;
    vibration->PlayVibrationComplete(c.seconds);
    Step(5);  // 83 ms: nothing yet
    EXPECT_EQ(Vibrations(), 0) << c.name;
    // Brings the total to 50 frames, about 0.83 s. That outlasts the longest row, whose seventh
    // tick is due by 0.7 s, so no tick leaks into the next row.
    Run(0.75f);
    EXPECT_EQ(Vibrations(), c.ticks) << c.name;
  }
}

TEST_F(LevelAnimations, TheSelectionLoopRunsOnceHoweverOftenItStarts) {
  Build(0);
  vibration->stepMillisecondsSelectionAnimation = 100;
  vibration->VibrationStartSelection();
  vibration->VibrationStartSelection();
  EXPECT_EQ(Vibrations(), 2) << "each start ticks at once";
  device.ClearRecords();
  Run(0.5f);
  // 0.5 s at a 100 ms step is 5 ticks; a second loop would have made it 10.
  EXPECT_EQ(Vibrations(), 5) << "one loop, not two";
  vibration->VibrationEndSelection();
  device.ClearRecords();
  Run(0.5f);
  EXPECT_EQ(Vibrations(), 0);
  // Unlike the completion ticks, the selection loop and single impacts do obey this flag.
  vibration->isMuteVibrationAnimation = true;
  vibration->VibrationStartSelection();
  vibration->VibrationAnimation(Quivra::ImpactFeedback::Heavy);
  EXPECT_EQ(Vibrations(), 0);
}

}  // namespace
}  // namespace gametest
