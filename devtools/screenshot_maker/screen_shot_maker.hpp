#pragma once
// A developer component that takes store screenshots: on its key it walks its entries and, for each
// one that is enabled and allowed on the running platform, holds the screen at the entry's size,
// waits `frames` frames and writes "<folder>/<Name>_<w>x<h>_<time tag>.png". The game time is frozen
// during a run (the capture frame rate at its largest) and the screen size and capture frame rate are
// put back when the run ends, also when it is stopped early. A run without an output folder, or with
// one that cannot be made or written, is refused; so is an entry with an unsafe name or size.

#include <climits>
#include <string>
#include <vector>

#include "devtools/screenshot_maker/screen_shot_size.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/input/key_code.hpp"

namespace Quelvar::ScreenshotMaker {

class ScreenShotMaker : public engine::Component {
 public:
  bool DontDestroy = true;
  bool MakeScreenshotsForAllPlatforms = false;
  engine::KeyCode ScreenShotKey = engine::KeyCode::F1;
  engine::KeyCode CurResScreenShotKey = engine::KeyCode::F1;
  std::vector<engine::KeyCode> ScreenShotKeys{engine::KeyCode::None, engine::KeyCode::None};
  bool ScreenShotAnyKey = false;
  std::vector<ScreenShotSize> ScreenShotSizes;
  int frames = 30;
  std::string _ScreenShotPath;
  int m_i = 0;
  int m_stangeInt = 0;
  static constexpr int MaxNameLength = 39;
  // The largest entry side a run accepts.
  static constexpr int kMaxSide = 8192;
  static constexpr int kFrozenCaptureFramerate = INT_MAX;

  bool NeedPassItem(const ScreenShotSize& curItem) const;
  // A frame-stepped run over the entries (started by the keys).
  engine::Routine TakeScreenShots();
  // The current-resolution routine: does nothing.
  engine::Routine TakeCurrentResolution();

  // Editor operations.
  void CreateScreenShotFolder();
  static std::string GetCorrectedName(const std::string& nameForCorrect);
  void AddEmptyPlatformsToIphone();
  void AddEmptyPlatformsToTarget(engine::RuntimePlatform platform);
  void CheckForSizeWithAdd(const ScreenShotSize& curItem);

  // Why an entry cannot be captured (empty: it can).
  static std::string EntryProblem(const ScreenShotSize& entry);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  friend class RunGuard;
  // Makes the output folder and checks it takes files; false, with an error naming it, when not.
  bool PrepareFolder() const;
  void BeginRun();
  void EndRun();

  int m_activeRuns = 0;
};

}  // namespace Quelvar::ScreenshotMaker
