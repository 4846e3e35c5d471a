// The screenshot maker on a headless world with a fixed wall clock (UTC): which entries are written,
// under which names and sizes, on which frame, and what the run does to the game's time and screen.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "devtools/screenshot_maker/screen_shot_maker.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"

namespace {

namespace fs = std::filesystem;
using engine::RuntimePlatform;
using Quelvar::ScreenshotMaker::ScreenShotMaker;
using Quelvar::ScreenshotMaker::ScreenShotSize;

// Lets ScreenShotMaker run on a world whose wall clock stands at one fixed moment, which makes the
// file names predictable. A test fills in the maker's public fields, starts a run with a key
// press, steps the frames itself, and then looks at the files on disk, the capture frame rate and
// the screen size. A capture rate of INT_MAX is the sign by which the tests recognise a run in
// progress. The time stamp puts the month before the day.
const char* kTag = "11142023221320";  // 1'700'000'000 s: 14 November 2023, 22:13:20 UTC

// An empty platform list leaves the entry open to every platform.
ScreenShotSize Entry(const std::string& name, float w, float h, bool enable = true, std::vector<RuntimePlatform> platforms = {}) {
  ScreenShotSize e;
  e.Name = name;
  e.Size = {w, h};
  e.Enable = enable;
  e.EnabledPlatforms = std::move(platforms);
  return e;
}

// Width and height from a PNG's header; 0 x 0 when it is no PNG.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with an 8-byte signature, followed by the length and type of its first chunk, 4
  // bytes each. Width and height therefore begin at bytes 16 and 20, and 24 bytes are enough. A
  // shorter file sets the stream's fail bit and ends up as 0 x 0.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), 24);
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG numbers are big-endian: the bytes 0, 0, 0, 108 give 108.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

class ScreenShots : public ::testing::Test {
 public:
  // The process id separates test processes running side by side, and the counter separates the
  // tests within one process.
  ScreenShots() : dir(fs::temp_directory_path() / ("devtools-shots-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
    // The file names carry local time, so the zone is fixed first; tzset makes the C library take
    // up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    fs::remove_all(dir);
    engine::WorldOptions options;
    // The clock counts in milliseconds, hence three more zeros than the seconds given beside kTag.
    options.wallClock = std::make_shared<engine::ManualWallClock>(1'700'000'000'000);
    world = std::make_unique<engine::World>(options);
    world->MakeCurrent();
    world->ScreenData().width = 100;
    world->ScreenData().height = 50;
    maker = world->CreateGameObject("maker")->AddComponent<ScreenShotMaker>();
    // The fixture does not create this folder, so its existence is the work of a run.
    maker->_ScreenShotPath = (dir / "shots").string();
  }
  ~ScreenShots() override {
    // The world goes first, while its folder still exists; maker belongs to it and dangles from
    // here on.
    world.reset();
    fs::remove_all(dir);
  }
  void Frame() { world->Step(1.0f / 60.0f); }
  // The key is down during the one frame stepped here. Its release is registered afterwards,
  // without a frame of its own, so the next Frame is the first to run with the key up.
  void PressF1() {
    engine::InputSystem::Of(*world).KeyDown(engine::KeyCode::F1);
    Frame();
    engine::InputSystem::Of(*world).KeyUp(engine::KeyCode::F1);
  }
  // The files written, by name.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    // With an error code, a folder that does not exist yields an empty set where the other
    // overload would throw.
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir / "shots", ec)) out.insert(f.path().filename().string());
    return out;
  }
  int CaptureRate() const { return world->TimeData().captureFramerate; }

  static inline int counter = 0;
  fs::path dir;
  std::unique_ptr<engine::World> world;
  ScreenShotMaker* maker = nullptr;
};

TEST_F(ScreenShots, EntryTable) {
  struct Case {
    const char* name;
    std::vector<ScreenShotSize> entries;
    bool allPlatforms;
    int frames;
    std::set<std::string> files;
  };
  // The entries combine on and off with no platform, a foreign one and the running one, so the
  // first two rows of the table differ in Ios alone.
  const std::vector<ScreenShotSize> mixed = {
      Entry("Phone", 108, 192), Entry("Off", 64, 64, false), Entry("Off ios", 64, 64, false, {RuntimePlatform::IPhonePlayer}),
      Entry("Ios", 124, 220, true, {RuntimePlatform::IPhonePlayer}), Entry("Linux", 32, 16, true, {RuntimePlatform::LinuxPlayer})};
  const std::string t = std::string("_") + kTag + ".png";
  const std::vector<Case> cases = {
      {"this platform's and the open entries", mixed, false, 2, {"Phone_108x192" + t, "Linux_32x16" + t}},
      {"all platforms, still not the disabled", mixed, true, 2, {"Phone_108x192" + t, "Ios_124x220" + t, "Linux_32x16" + t}},
      {"frames 0", mixed, false, 0, {"Phone_108x192" + t, "Linux_32x16" + t}},
      {"negative frames pass every entry over", mixed, true, -1, {}},
      {"no entries", {}, false, 30, {}},
  };
  for (const Case& c : cases) {
    // The cases share one maker and one folder, so files of the previous case have to go before
    // the next is compared.
    fs::remove_all(dir / "shots");
    maker->ScreenShotSizes = c.entries;
    maker->MakeScreenshotsForAllPlatforms = c.allPlatforms;
    maker->frames = c.frames;
    PressF1();
    if (!c.files.empty()) EXPECT_EQ(CaptureRate(), INT_MAX) << c.name;  // frozen while it runs
    // 120 frames are far more than these cases need: three entries at 2 frames each at most.
    for (int i = 0; i < 3 * 40; ++i) Frame();
    EXPECT_EQ(CaptureRate(), 0) << c.name;
    EXPECT_EQ(Files(), c.files) << c.name;
    for (const std::string& f : c.files) {
      // For Phone_108x192_ and the stamp, stoi reads 108 after the underscore and 192 after the x,
      // stopping at the first character that is no digit. The search for x starts at the
      // underscore, so an x in an entry's name would do no harm.
      const auto under = f.find('_');
      const auto x = f.find('x', under);
      const int w = std::stoi(f.substr(under + 1));
      const int h = std::stoi(f.substr(x + 1));
      EXPECT_EQ(PngSize(dir / "shots" / f), std::make_pair(w, h)) << f;  // captured at its own size
    }
    EXPECT_EQ(world->ScreenData().width, 100) << c.name;  // the screen is given back
    EXPECT_EQ(world->ScreenData().height, 50) << c.name;
  }
}

TEST_F(ScreenShots, TheCaptureFrameFollowsFrames) {
  for (const int frames : {30, 0}) {
    fs::remove_all(dir / "shots");
    maker->ScreenShotSizes = {Entry("A", 20, 10)};
    maker->frames = frames;
    PressF1();  // frame 1
    int frame = 1;
    // The limit of 100 ends the loop when no file ever appears, and the comparison below then
    // fails with that number.
    while (Files().empty() && frame < 100) {
      Frame();
      ++frame;
    }
    // The key press takes frame 1. With 30 frames to wait, the file appears on frame 1 + 30 = 31;
    // with 0 it is written within frame 1 itself.
    EXPECT_EQ(frame, frames == 0 ? 1 : 31) << frames;
    if (frames > 0) EXPECT_EQ(world->ScreenData().width, 20);  // held at the entry's size meanwhile
  }
}

TEST_F(ScreenShots, ARunStoppedEarlyGivesBackTimeAndScreen) {
  for (const bool destroy : {false, true}) {
    maker->ScreenShotSizes = {Entry("A", 20, 10), Entry("B", 30, 10)};
    PressF1();
    // Five frames are too few to finish entry A, so the screen still has its width of 20 and no
    // file exists yet.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(CaptureRate(), INT_MAX);
    EXPECT_EQ(world->ScreenData().width, 20);
    if (destroy) {
      // Destroying comes in the second round, since there is no maker left to use after it.
      world->Destroy(&maker->GetGameObject());
    } else {
      maker->SetEnabled(false);
    }
    Frame();
    EXPECT_EQ(CaptureRate(), 0) << destroy;
    EXPECT_EQ(world->ScreenData().width, 100) << destroy;
    EXPECT_EQ(world->ScreenData().height, 50) << destroy;
    EXPECT_TRUE(Files().empty()) << destroy;
    // The second round starts a run on the same maker, which has to be enabled for that.
    if (!destroy) maker->SetEnabled(true);
  }
}

TEST_F(ScreenShots, RunsWithoutAUsableFolderAreRefused) {
  maker->ScreenShotSizes = {Entry("A", 20, 10)};
  // The second folder's path leads through this regular file, so no directory can be created
  // there.
  std::ofstream(dir.string() + "-file") << "x";  // a file where a folder would have to be
  for (const std::string& folder : {std::string(), dir.string() + "-file/shots"}) {
    maker->_ScreenShotPath = folder;
    // A value other than 0 tells a rate left untouched apart from one that was changed and then
    // reset to 0.
    world->TimeData().captureFramerate = 7;
    engine::ScopedLogCapture capture;
    PressF1();
    for (int i = 0; i < 40; ++i) Frame();
    // Exactly one error over 41 frames: the refusal is logged once and not repeated on each frame.
    ASSERT_EQ(capture.Errors(), 1) << folder;
    EXPECT_TRUE(folder.empty() ? capture.Contains("no output folder") : capture.Contains(folder)) << folder;
    EXPECT_EQ(CaptureRate(), 7) << folder;  // untouched
  }
  // The file lies beside dir, not inside it, so the fixture's own cleanup would miss it.
  fs::remove(dir.string() + "-file");
}

TEST_F(ScreenShots, UnsafeEntriesAreRefusedByName) {
  maker->frames = 0;
  // Seven entries are refused, for their name or for their size, and the last is accepted, which
  // shows that a refusal does not end the run.
  maker->ScreenShotSizes = {Entry("", 20, 10),     Entry("a/b", 20, 10), Entry("a\\b", 20, 10), Entry("..up", 20, 10),
                            Entry("tab\tx", 20, 10), Entry("zero", 0, 10),  Entry("huge", 20, 9000), Entry("ok", 20, 10)};
  engine::ScopedLogCapture capture;
  PressF1();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Files(), (std::set<std::string>{std::string("ok_20x10_") + kTag + ".png"}));
  EXPECT_EQ(capture.Errors(), 7);
  // The name with the tab is not looked up here; the count of seven errors covers it.
  for (const char* name : {"\"\"", "\"a/b\"", "\"a\\b\"", "\"..up\"", "\"zero\"", "\"huge\""}) EXPECT_TRUE(capture.Contains(name)) << name;
}

TEST_F(ScreenShots, KeysThatStartARun) {
  struct Case {
    const char* name;
    engine::KeyCode key;
    std::vector<engine::KeyCode> pair;
    bool anyKey;
    std::vector<engine::KeyCode> held;  // down in the frame before
    engine::KeyCode pressed;
    bool starts;
  };
  using K = engine::KeyCode;
  const std::vector<Case> cases = {
      {"F1", K::F1, {K::None, K::None}, false, {}, K::F1, true},
      {"another key", K::F1, {K::None, K::None}, false, {}, K::A, false},
      {"the pair, one held", K::None, {K::LeftShift, K::S}, false, {K::LeftShift}, K::S, true},
      {"half the pair", K::None, {K::LeftShift, K::S}, false, {}, K::S, false},
      {"any key", K::None, {K::None, K::None}, true, {}, K::A, true},
      {"None never", K::None, {K::None, K::None}, false, {}, K::A, false},
  };
  // With this key switched off, a run can come only from the three fields that each case sets.
  maker->CurResScreenShotKey = K::None;
  maker->ScreenShotSizes = {Entry("A", 20, 10)};
  for (const Case& c : cases) {
    // Cleared before the key press, so an INT_MAX seen below belongs to this case and not to the
    // one before.
    world->TimeData().captureFramerate = 0;
    maker->ScreenShotKey = c.key;
    maker->ScreenShotKeys = c.pair;
    maker->ScreenShotAnyKey = c.anyKey;
    auto& input = engine::InputSystem::Of(*world);
    for (K k : c.held) input.KeyDown(k);
    // This frame turns the held keys from newly pressed into held before the second key goes down.
    Frame();
    input.KeyDown(c.pressed);
    Frame();
    EXPECT_EQ(CaptureRate() == INT_MAX, c.starts) << c.name;
    input.KeyUp(c.pressed);
    for (K k : c.held) input.KeyUp(k);
    // Ends a run that the case has started; otherwise it would go on into the next case.
    maker->StopAllRoutines();
    Frame();
  }
}

TEST_F(ScreenShots, EditorHelpers) {
  // A name of 50 characters is cut to 39, while a short one comes back unchanged.
  EXPECT_EQ(ScreenShotMaker::GetCorrectedName(std::string(50, 'n')).size(), 39u);
  EXPECT_EQ(ScreenShotMaker::GetCorrectedName("short"), "short");
  // One entry with no platform and one with its own: the helper fills in the first and must leave
  // the second as it is.
  maker->ScreenShotSizes = {Entry("open", 1, 1), Entry("android", 1, 1, true, {RuntimePlatform::Android})};
  engine::ScopedLogCapture capture;
  maker->AddEmptyPlatformsToIphone();
  EXPECT_EQ(maker->ScreenShotSizes[0].EnabledPlatforms, std::vector<RuntimePlatform>{RuntimePlatform::IPhonePlayer});
  EXPECT_EQ(maker->ScreenShotSizes[1].EnabledPlatforms, std::vector<RuntimePlatform>{RuntimePlatform::Android});
  EXPECT_TRUE(capture.Contains("Added to open"));
  EXPECT_FALSE(capture.Contains("Added to android"));
}

}  // namespace
