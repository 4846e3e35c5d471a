/*
 * Captures a list of screen sizes to PNG files, one entry after another, in a routine started by
 * key presses. TakeScreenShots checks the folder, opens a RunGuard and walks ScreenShotSizes with
 * m_i as the entry and m_stangeInt as the step within it: hold the screen at the size, wait,
 * capture, move on. The guard counts the run in through BeginRun and, when the routine ends,
 * leaves the cleanup to EndRun, or does it itself if the maker is gone.
 */
#include "devtools/screenshot_maker/screen_shot_maker.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/application.hpp"
#include "engine/core/default_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/render_system.hpp"

namespace Quelvar::ScreenshotMaker {

namespace {

bool IsDesktop(engine::RuntimePlatform p) {
  return p == engine::RuntimePlatform::LinuxPlayer || p == engine::RuntimePlatform::WindowsPlayer ||
         p == engine::RuntimePlatform::OSXPlayer;
}

int Side(float f) { return static_cast<int>(std::lround(f)); }

std::string TimeTag(const engine::WallClock& clock) {
  std::string tag = engine::DefaultText::LocalDateTime(clock);
  // The tag goes into a file name, where '/' would start a folder and ':' is not allowed on
  // Windows; a text like "1/2 3:04" becomes "12304".
  tag.erase(std::remove_if(tag.begin(), tag.end(), [](char c) { return c == '/' || c == ' ' || c == ':'; }), tag.end());
  return tag;
}

}  // namespace

// Ends a run however its routine ends: at its last step, or destroyed with a disabled or destroyed
// owner; the last run to end gives back the screen size and the game's time.
class RunGuard {
 public:
  // The token is taken while the maker is alive, so the destructor can tell whether maker_ may
  // still be used.
  explicit RunGuard(ScreenShotMaker& maker) : maker_(maker), token_(maker.Token()) { maker_.BeginRun(); }
  ~RunGuard() {
    if (token_ && token_->alive) {
      maker_.EndRun();
    } else if (engine::World* world = engine::World::TryCurrent()) {
      // The owner is gone (destroyed with its object): put the world back without it.
      world->TimeData().captureFramerate = 0;
      world->ScreenData().Release();
    }
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  ScreenShotMaker& maker_;
  std::shared_ptr<engine::LifeToken> token_;
};

void ScreenShotMaker::BeginRun() { ++m_activeRuns; }

void ScreenShotMaker::EndRun() {
  GetWorld().TimeData().captureFramerate = 0;
  // Runs can overlap, and only the last releases the screen: with two, the first to end takes the
  // count from 2 to 1 and leaves the size held.
  if (--m_activeRuns == 0) GetWorld().ScreenData().Release();
}

void ScreenShotMaker::Start() {
  if (!DontDestroy) return;
  const engine::RuntimePlatform platform = engine::SystemInfo::Platform();
  // A desktop development build stands in for the editor.
  if (platform == engine::RuntimePlatform::Editor || (IsDesktop(platform) && engine::Application::IsDevelopmentBuild())) {
    GetWorld().DontDestroyOnLoad(&GetGameObject());
  }
}

void ScreenShotMaker::Update() {
  const engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
  auto down = [&](engine::KeyCode k) { return k != engine::KeyCode::None && input.GetKeyDown(k); };
  auto held = [&](engine::KeyCode k) { return k != engine::KeyCode::None && input.GetKey(k); };
  if (down(ScreenShotKey)) StartRoutine(TakeScreenShots());
  if (down(CurResScreenShotKey)) StartRoutine(TakeCurrentResolution());
  if (ScreenShotKeys.size() == 2) {
    const engine::KeyCode a = ScreenShotKeys[0];
    const engine::KeyCode b = ScreenShotKeys[1];
    // One key must go down while the other is held, in either order; needing a fresh press keeps a
    // chord that stays held from starting a run in each frame.
    if ((held(a) && down(b)) || (down(a) && held(b))) StartRoutine(TakeScreenShots());
  }
  if (ScreenShotAnyKey && input.AnyKeyDown()) StartRoutine(TakeScreenShots());
}

bool ScreenShotMaker::NeedPassItem(const ScreenShotSize& curItem) const {
  // True means the entry is to be captured. Enable is tested first, so
  // MakeScreenshotsForAllPlatforms does not bring back a disabled entry; an empty platform list
  // means every platform.
  if (!curItem.Enable) return false;
  if (MakeScreenshotsForAllPlatforms || curItem.EnabledPlatforms.empty()) return true;
  const engine::RuntimePlatform platform = engine::SystemInfo::Platform();
  return std::find(curItem.EnabledPlatforms.begin(), curItem.EnabledPlatforms.end(), platform) != curItem.EnabledPlatforms.end();
}

std::string ScreenShotMaker::EntryProblem(const ScreenShotSize& entry) {
  // An empty result means no problem was found. The name becomes part of a file path, so
  // separators and "..", which could lead out of the output folder, are refused.
  if (entry.Name.empty()) return "its name is empty";
  if (entry.Name.find('/') != std::string::npos || entry.Name.find('\\') != std::string::npos) return "its name holds a path separator";
  if (entry.Name.find("..") != std::string::npos) return "its name holds \"..\"";
  // Unsigned, because the bytes of a non-ASCII character would be negative in a signed char and
  // pass for control characters.
  for (unsigned char c : entry.Name) {
    if (c < 0x20 || c == 0x7f) return "its name holds a control character";
  }
  for (float side : {entry.Size.x, entry.Size.y}) {
    // Both comparisons are false for NaN, so isfinite has to catch it.
    if (!std::isfinite(side) || side < 1.0f || side > static_cast<float>(kMaxSide)) {
      return "its size " + engine::DefaultText::Of(entry.Size.x) + "x" + engine::DefaultText::Of(entry.Size.y) + " is not within 1.." +
             std::to_string(kMaxSide);
    }
  }
  return {};
}

bool ScreenShotMaker::PrepareFolder() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(_ScreenShotPath, ec);
  if (ec || !fs::is_directory(_ScreenShotPath, ec)) {
    engine::Log::Error("ScreenShotMaker: the output folder " + _ScreenShotPath + " cannot be made; the run ends");
    return false;
  }
  const fs::path probe = fs::path(_ScreenShotPath) / ".screenshot_probe";
  // The temporary stream closes at the end of this statement, before the file is looked up and
  // removed. A failed open leaves the stream in a failed state, so writable becomes false.
  bool writable = static_cast<bool>(std::ofstream(probe, std::ios::binary) << "");
  writable = writable && fs::exists(probe, ec);
  fs::remove(probe, ec);
  if (!writable) {
    engine::Log::Error("ScreenShotMaker: the output folder " + _ScreenShotPath + " cannot be written; the run ends");
    return false;
  }
  return true;
}

engine::Routine ScreenShotMaker::TakeScreenShots() {
  if (_ScreenShotPath.empty()) {
    engine::Log::Error("ScreenShotMaker: no output folder is set (--store-screenshots DIR or the settings); the run is refused");
    co_return;
  }
  if (!PrepareFolder()) co_return;
  // Opened only after the folder checks, so a refused run changes neither the screen nor the
  // game's time.
  RunGuard guard(*this);
  m_i = 0;
  m_stangeInt = 0;
  // Taken once, so the files of one run share one tag.
  const std::string tag = TimeTag(GetWorld().GetWallClock());
  GetWorld().TimeData().captureFramerate = kFrozenCaptureFramerate;
  for (;;) {
    while (m_i < static_cast<int>(ScreenShotSizes.size())) {
      const ScreenShotSize& entry = ScreenShotSizes[static_cast<std::size_t>(m_i)];
      if (!NeedPassItem(entry)) {
        ++m_i;
        continue;
      }
      // Checked only before the entry's first step, so a refused entry is logged once per pass and
      // one already held is not checked again.
      if (m_stangeInt == 0) {
        if (std::string problem = EntryProblem(entry); !problem.empty()) {
          engine::Log::Error("ScreenShotMaker: the entry \"" + entry.Name + "\" is refused: " + problem);
          ++m_i;
          continue;
        }
      }
      break;
    }
    if (m_i >= static_cast<int>(ScreenShotSizes.size())) break;
    // A copy, because the list may change while the routine waits below and a reference into it
    // could dangle.
    const ScreenShotSize entry = ScreenShotSizes[static_cast<std::size_t>(m_i)];
    // With frames at 2, m_stangeInt goes 0 (hold the size), 1 (wait), 2 (capture), and 3 moves on
    // to the next entry. With frames at 0, holding and capturing fall in the same pass, with only
    // the wait for the end of the frame between them.
    if (m_stangeInt <= frames || frames == 0) {
      if (m_stangeInt == 0) {
        // Held at the entry's size for its frames, so the picture is as large as its name says.
        GetWorld().ScreenData().Hold(Side(entry.Size.x), Side(entry.Size.y));
        co_await engine::WaitForEndOfFrame();
      }
      if (m_stangeInt == frames) {
        const std::string path = _ScreenShotPath + "/" + entry.Name + "_" + engine::DefaultText::Of(entry.Size.x) + "x" +
                                 engine::DefaultText::Of(entry.Size.y) + "_" + tag + ".png";
        engine::Log::Info(path);
        if (!engine::RenderSystem::Of(GetWorld()).CaptureNow(path)) {
          engine::Log::Error("ScreenShotMaker: the output folder " + _ScreenShotPath + " cannot be written; the run ends");
          co_return;
        }
      }
      ++m_stangeInt;
      if (frames != 0) {
        co_await engine::WaitForNextFrame();
        continue;
      }
    }
    ++m_i;
    m_stangeInt = 0;
  }
}

engine::Routine ScreenShotMaker::TakeCurrentResolution() { co_return; }

void ScreenShotMaker::CreateScreenShotFolder() {
  _ScreenShotPath = engine::Application::PersistentDataPath() + "/~/ScreenShots";
  std::error_code ec;
  std::filesystem::create_directories(_ScreenShotPath, ec);
  if (ec) engine::Log::Error("ScreenShotMaker: the folder " + _ScreenShotPath + " cannot be made: " + ec.message());
}

std::string ScreenShotMaker::GetCorrectedName(const std::string& nameForCorrect) {
  return nameForCorrect.substr(0, std::min<std::size_t>(nameForCorrect.size(), MaxNameLength));
}

void ScreenShotMaker::AddEmptyPlatformsToIphone() { AddEmptyPlatformsToTarget(engine::RuntimePlatform::IPhonePlayer); }

void ScreenShotMaker::AddEmptyPlatformsToTarget(engine::RuntimePlatform platform) {
  for (ScreenShotSize& entry : ScreenShotSizes) {
    // NeedPassItem reads an empty list as every platform, so filling it narrows the entry to this
    // one. Filled lists stay as they are, so a second call for another platform adds nothing to
    // them.
    if (!entry.EnabledPlatforms.empty()) continue;
    entry.EnabledPlatforms.push_back(platform);
    engine::Log::Info("Added to " + entry.Name);
  }
}

void ScreenShotMaker::CheckForSizeWithAdd(const ScreenShotSize&) {}

void ScreenShotMaker::VisitFields(engine::FieldVisitor& v) {
  v.Field("DontDestroy", DontDestroy);
  v.Field("MakeScreenshotsForAllPlatforms", MakeScreenshotsForAllPlatforms);
  v.Field("ScreenShotKey", ScreenShotKey);
  v.Field("CurResScreenShotKey", CurResScreenShotKey);
  v.Field("ScreenShotKeys", ScreenShotKeys);
  v.Field("ScreenShotAnyKey", ScreenShotAnyKey);
  v.Field("ScreenShotSizes", ScreenShotSizes);
  v.Field("frames", frames);
  v.Field("_ScreenShotPath", _ScreenShotPath);
}

}  // namespace Quelvar::ScreenshotMaker
