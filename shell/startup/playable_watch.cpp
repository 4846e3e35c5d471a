/*
 * Samples the state of start-up once per frame from a render-phase hook and records when each
 * condition first holds. OnFrame passes every condition to Reach, which keeps and prints the first
 * success, then notes the first playable frame and counts the linger time from it. A state that
 * comes and goes between two samples is not recorded.
 */
#include "shell/startup/playable_watch.hpp"

#include <cstdio>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "kit/yorvo_kit.hpp"
#include "puzzle/mode/sliced_level_initialize.hpp"
#include "puzzle/picture/sliced_object.hpp"
#include "puzzle/touch/touch_controller.hpp"
#include "shell/preloader.hpp"

namespace {
constexpr const char* kModeScreen = "MenuSliced";

bool ModeScreenUp() {
  GameUIManager* ui = Preloader::GameUIManager.get();
  return ui && ui->IsShowed(kModeScreen);
}

// Each link may still be null early in start-up. A picture under an inactive parent does not count
// as shown.
bool PictureShown(engine::World& world) {
  auto* level = world.FindObjectOfType<GameModes::Sliced::Core::SlicedLevelInitialize>();
  GameModes::Sliced::Core::SlicedObject* picture = level ? level->CurrentSlicedObject() : nullptr;
  return picture && picture->GetGameObject().ActiveInHierarchy();
}
}  // namespace

PlayableWatch::PlayableWatch(engine::World& world, std::chrono::steady_clock::time_point processStart, float lingerSeconds)
    : world_(world), start_(processStart), linger_(lingerSeconds) {
  hook_ = world_.AddPhaseHook(engine::FramePhase::Render, [this] { OnFrame(); });
}

// The hook captures this object, so it must not outlive it.
PlayableWatch::~PlayableWatch() { world_.RemovePhaseHook(hook_); }

bool PlayableWatch::IsPlayable(engine::World& world) {
  GameUIManager* ui = Preloader::GameUIManager.get();
  // The panel and its scene are tested separately: a hidden panel whose scene is still loaded is
  // not yet playable.
  return ui && PictureShown(world) && ModeScreenUp() && !ui->IsShowed(Preloader::kLoadingPanel) &&
         !world.Scenes().GetSceneByName(Preloader::kLoadingPanel) && GameModes::Touch::TouchController::IsTouch;
}

void PlayableWatch::OnFrame() {
  engine::SceneManager& scenes = world_.Scenes();
  Reach("PreLoader loaded", scenes.GetSceneByName(Preloader::kFirstScene) != nullptr);
  GameUIManager* ui = Preloader::GameUIManager.get();
  Reach("loading screen shown", ui && ui->IsShowed(Preloader::kLoadingPanel));
  Reach("kit initialised", YorvoKit::isInitialized());
  Reach("Main loaded", scenes.GetSceneByName(Preloader::kMainScene) != nullptr);
  Reach("picture shown", PictureShown(world_));
  Reach("MenuSliced up", ModeScreenUp());
  const bool playable = IsPlayable(world_);
  Reach("playable", playable);
  // Only the first playable frame is stored; losing playability later does not restart the wait.
  if (playable && playableFrame_ < 0) {
    playableFrame_ = world_.TimeData().frameCount;
    playableTime_ = world_.TimeData().unscaledTime;
  }
  // The small tolerance absorbs rounding: with a linger of 2 and a start at 10.0, quitting is due
  // from 11.9999.
  if (playableFrame_ >= 0 && world_.TimeData().unscaledTime - playableTime_ >= linger_ - 1e-4) engine::Application::Quit();
}

void PlayableWatch::Reach(const std::string& name, bool now) {
  if (!now) return;
  // A name already stored is ignored, so a condition that stays true is printed once.
  for (const Stage& s : stages_) {
    if (s.name == name) return;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  stages_.push_back({name, world_.TimeData().frameCount, ms});
  std::printf("Stage: %s at frame %d (%.1f ms)\n", name.c_str(), world_.TimeData().frameCount, ms);
  // Flushed at once, so a script reading through a pipe sees the stage without waiting for the
  // buffer to fill.
  std::fflush(stdout);
}
