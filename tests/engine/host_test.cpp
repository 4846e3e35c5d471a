// The hosts: the headless host runs its frames (or stops when the game quits), feeds scripted input,
// writes screenshots and frame times and reports failures in its exit code; the command line and the display check
// that decide how the executable runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/render_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/host_command_line.hpp"
#include "engine/host/host_environment.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/png_codec.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/support/temp_dir.hpp"
#ifdef PUZZLE_HAS_SDL2
#include "engine/host/window/window_host.hpp"
#endif

namespace {

// Counts its frames and the touches it sees; asks to quit at a given frame.
class Probe : public engine::Component {
 public:
  int updates = 0;
  // Update compares this after counting, so 1 is the lowest value that can match. With -1 the
  // probe never asks to quit and the run has to end some other way, such as by a frame limit.
  int quitAt = -1;
  int quitNotices = 0;
  // Holds one entry for each frame that had a touch. Frames without one add nothing, so an index
  // here is not a frame number.
  std::vector<engine::TouchPhase> phases;

 protected:
  // The count goes up before the quit check, so quitAt = 5 asks during the fifth update and that
  // frame still counts as run.
  void Update() override {
    ++updates;
    if (engine::Input::TouchCount() > 0) phases.push_back(engine::Input::GetTouch(0).phase);
    if (updates == quitAt) engine::Application::Quit();
  }
  void OnApplicationQuit() override { ++quitNotices; }
};

// The members are destroyed in reverse order: the world goes first, while the log capture and the
// temporary folder still exist. The probe is a plain pointer to a component on one of the world's
// objects, so it must not be used after the world is gone.
struct Headless : ::testing::Test {
  enginetest::TempDir out;
  engine::ScopedLogCapture log;
  engine::World world;
  Probe* probe = nullptr;

  Headless() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // The three colour channels differ, so swapped channels would show in a saved picture. As
    // bytes they are 0, 128 (0.5 * 255 = 127.5, rounded up) and 255.
    camera->SetBackgroundColor(engine::Color(0.0f, 0.5f, 1.0f, 1.0f));
    probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
  }
};

TEST_F(Headless, RunsItsFramesWritesTheScreenshotAndQuits) {
  engine::HeadlessHostOptions options;
  options.frames = 12;
  // Nothing here creates the "shots" folder, so the host has to make it before it writes the file.
  options.finalScreenshot = out / "shots/final.png";
  // Each entry pairs a frame number with a path. This picture is taken in the middle of the run,
  // the final one after it.
  options.screenshots = {{3, out / "third.png"}};
  engine::HeadlessHost host(options);
  EXPECT_EQ(host.Run(world), 0);
  EXPECT_EQ(host.FramesRun(), 12);
  EXPECT_EQ(probe->updates, 12);
  EXPECT_EQ(world.TimeData().frameCount, 12);
  // Twelve steps of 1/60 s add up to 0.2 s. The tolerance allows for rounding in the sum.
  EXPECT_NEAR(world.TimeData().unscaledTime, 12.0 / 60.0, 1e-5);  // 60 fps steps by default
  EXPECT_EQ(probe->quitNotices, 1);
  for (const char* file : {"shots/final.png", "third.png"}) {
    std::string error;
    auto image = engine::PngCodec::ReadFile(out / file, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // The middle of the 540 x 960 picture. The scene has a camera and no sprite, so the pixel
    // shows the background colour.
    const std::uint8_t* p = image->At(270, 480);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 128);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255);
  }
}

TEST_F(Headless, StopsWhenTheGameQuitsAndUsesTheTargetFrameRate) {
  probe->quitAt = 5;
  // At 30 frames a second five frames last about 0.167 s; at the default of 60 they would last
  // 0.083 s, so the time check below tells the two rates apart.
  engine::Application::SetTargetFrameRate(30);
  // Only the probe's quit in frame 5 ends this run, so quitAt has to be set before Run is called.
  engine::HeadlessHostOptions options;  // no frame limit
  engine::HeadlessHost host(options);
  EXPECT_EQ(host.Run(world), 0);
  EXPECT_EQ(host.FramesRun(), 5);
  EXPECT_NEAR(world.TimeData().unscaledTime, 5.0 / 30.0, 1e-5);
  EXPECT_EQ(probe->quitNotices, 1);
}

TEST_F(Headless, FeedsScriptedInput) {
  auto script = std::make_shared<engine::InputScript>();
  // No event falls in frame 4, while the finger is still down, so that frame reports Stationary.
  // Frames 1 and 6 have no touch, which leaves four phases from six frames.
  script->Down(engine::InputWhen::Frame(2), {100, 100}).Move(engine::InputWhen::Frame(3), {120, 100}).Up(
      engine::InputWhen::Frame(5), {120, 100});
  engine::HeadlessHostOptions options;
  options.frames = 6;
  options.input = script;
  EXPECT_EQ(engine::HeadlessHost(options).Run(world), 0);
  EXPECT_EQ(probe->phases, (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                                           engine::TouchPhase::Stationary, engine::TouchPhase::Ended}));
}

// Writes the application signals it hears, with the frame they came in.
class SignalLog : public engine::Component {
 public:
  std::vector<std::string> lines;
  // The frame number is read when the signal arrives, so each line proves the moment of delivery
  // as well as the order.
  void Note(const std::string& what) { lines.push_back(std::to_string(engine::Time::FrameCount()) + " " + what); }

 protected:
  void Awake() override {
    // Low memory is an event to subscribe to, unlike the other three signals, which arrive through
    // overridden methods. The lambda holds a bare this, so the handler is bound to the component
    // it depends on.
    engine::Application::LowMemory() += engine::Event<>::Handler([this] { Note("low memory"); }).BoundTo(this);
  }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "no focus"); }
  // Reads the pause state at the moment of quitting, so a resume that was lost would show up as a
  // different line.
  void OnApplicationQuit() override { Note(engine::Application::IsPaused() ? "quit while paused" : "quit"); }
};

TEST_F(Headless, TheInputScriptSendsTheApplicationsSignals) {
  // A phone sending the game to the background and back: focus goes before the pause, and comes back
  // after the resume; then the system runs low on memory, and the player quits.
  std::string error;
  // Events of the same frame are sent in the order of the script. The low-memory event is placed
  // by time: frame 4 is at about 0.067 s and frame 5 at 0.083 s, so 0.08 s is first reached in
  // frame 5.
  auto script = engine::InputScript::FromJson(nlohmann::json::parse(R"({ "events": [
      { "frame": 2, "type": "focusLost" }, { "frame": 2, "type": "pause" },
      { "frame": 4, "type": "resume" }, { "frame": 4, "type": "focusGained" },
      { "time": 0.08, "type": "lowMemory" }, { "frame": 7, "type": "quit" }, { "frame": 9, "type": "pause" } ] })"),
                                              "signals.json", &error);
  // This has to stop the test on failure, because the script is dereferenced and moved from below.
  ASSERT_TRUE(script) << error;
  auto* signals = engine::GameObject::Create("signals")->AddComponent<SignalLog>();
  // No frame limit is set, so the scripted quit in frame 7 is what ends the run. The pause in
  // frame 9 is therefore not reached, and the paused state stays false at the end.
  engine::HeadlessHostOptions options;
  options.input = std::make_shared<engine::InputScript>(std::move(*script));
  engine::HeadlessHost host(options);
  EXPECT_EQ(host.Run(world), 0);
  EXPECT_EQ(host.FramesRun(), 7) << "quit ends the run after its frame";
  EXPECT_EQ(signals->lines, (std::vector<std::string>{"2 no focus", "2 pause", "4 resume", "4 focus", "5 low memory", "7 quit"}));
  EXPECT_EQ(probe->quitNotices, 1);
  EXPECT_FALSE(engine::Application::IsPaused());
}

TEST(InputScriptSignals, AnUnknownTypeNamesTheSignalsToo) {
  std::string error;
  EXPECT_FALSE(engine::InputScript::FromJson(nlohmann::json::parse(R"({ "events": [ { "frame": 1, "type": "sleep" } ] })"),
                                             "bad.json", &error));
  // The message names the source given to FromJson, the index of the event counted from 0, and the
  // type that was not understood.
  EXPECT_NE(error.find("bad.json: events[0]: unknown type \"sleep\""), std::string::npos) << error;
  // The message also names the types that are allowed, signals included, and lowMemory stands for
  // them here.
  EXPECT_NE(error.find("lowMemory"), std::string::npos) << error;
}

TEST_F(Headless, AScreenshotThatCannotBeWrittenIsAnErrorAndExitCodeOne) {
  // A regular file takes the name that the path below needs for a folder, so the folder cannot be
  // made. This fails for every user, while a folder without write permission would not stop an
  // administrator.
  out.Write("blocker", "a file where a folder should be");
  engine::HeadlessHostOptions options;
  options.frames = 2;
  options.finalScreenshot = out / "blocker/screen.png";
  EXPECT_EQ(engine::HeadlessHost(options).Run(world), 1);
  EXPECT_TRUE(log.Contains("Screen capture failed"));
}

TEST_F(Headless, ACaptureRequestedDuringAFrameIsWrittenAtItsEnd) {
  // A sprite that appears in the same frame as the request is in the picture.
  engine::ScreenCapture::CaptureScreenshot(out / "asked.png");
  auto* sprite = engine::GameObject::Create("white")->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::CreateShape(engine::SpriteShape::Rectangle, engine::Color::White(), 100, 100));
  EXPECT_FALSE(std::filesystem::exists(out / "asked.png"));
  world.Step(1.0f / 60.0f);
  auto image = engine::PngCodec::ReadFile(out / "asked.png");
  ASSERT_TRUE(image);
  // White has 255 in the red channel and the background has 0, so one channel is enough to tell
  // them apart. The sprite lies in the middle of the view and does not reach the corner.
  EXPECT_EQ(image->At(270, 480)[0], 255);  // the sprite
  EXPECT_EQ(image->At(10, 10)[0], 0);      // the background
}

TEST_F(Headless, FrameTimesDrawEveryFrameAndAreWrittenWithASummary) {
  engine::HeadlessHostOptions options;
  options.frames = 7;
  options.frameTimes = out / "times.csv";
  engine::HeadlessHost host(options);
  // The counter belongs to the world's render system and keeps adding up, so the test compares the
  // difference over the run instead of the total.
  const int rendersBefore = engine::RenderSystem::Of(world).ScreenRenderCount();
  EXPECT_EQ(host.Run(world), 0);
  EXPECT_EQ(engine::RenderSystem::Of(world).ScreenRenderCount() - rendersBefore, 7) << "every frame is drawn";
  // Measuring needs each frame drawn, which the host arranges for the run only. Later runs in the
  // same world must find the setting unchanged.
  EXPECT_FALSE(engine::RenderSystem::Of(world).RendersEveryFrame()) << "the host leaves the setting as it was";
  std::ifstream in(out / "times.csv");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "frame,milliseconds");
  int rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    // Rows are numbered from 1 without gaps, so the text before the comma equals the running
    // count.
    EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(rows));
    // Real durations differ from machine to machine, so only their sign is checked. The arithmetic
    // on fixed times is covered by the FrameTimes test.
    EXPECT_GE(std::stod(line.substr(line.find(',') + 1)), 0.0);
  }
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(log.Count("Frame times: 7 frames, median "), 1);

  // A file that cannot be written is an error and exit code 1.
  out.Write("blocker", "a file where a folder should be");
  // The other options are kept, so the second host again runs seven frames in the same world and
  // fails only when it writes the times.
  options.frameTimes = out / "blocker/times.csv";
  EXPECT_EQ(engine::HeadlessHost(options).Run(world), 1);
  EXPECT_TRUE(log.Contains("Frame times not written: cannot write"));
}

// The median of an even count is the mean of the two middle values: 1, 2, 3, 17 gives 2.5. The
// 99th percentile is a value from the list, at 99% of the count rounded up: for three times that
// is the third, 16.5. Only times above 16 ms count as over, so 16.0 does not. With no times every
// field is 0.
TEST(FrameTimes, SummariesOfKnownTimes) {
  struct Case {
    std::vector<double> times;
    engine::FrameTimes::Summary expected;
  };
  std::vector<double> hundred;
  // Adding the worst first shows that Summarise sorts for itself. Sorted, the 50th and 51st values
  // are 12.5 and 12.75, so the median is 12.625; the 99th is 24.75; and the values from 65 * 0.25
  // = 16.25 upwards make 36 over 16 ms.
  for (int i = 100; i >= 1; --i) hundred.push_back(i * 0.25);  // 0.25 .. 25 ms, worst first
  const Case cases[] = {
      {{}, {0, 0, 0, 0, 0}},
      {{5.0}, {1, 5.0, 5.0, 5.0, 0}},
      {{3.0, 1.0, 17.0, 2.0}, {4, 2.5, 17.0, 17.0, 1}},
      {{16.0, 16.5, 4.0}, {3, 16.0, 16.5, 16.5, 1}},
      {hundred, {100, 12.625, 24.75, 25.0, 36}},
  };
  for (const Case& c : cases) {
    engine::FrameTimes times;
    for (double t : c.times) times.Add(t);
    const engine::FrameTimes::Summary s = times.Summarise();
    EXPECT_EQ(s.count, c.expected.count);
    EXPECT_DOUBLE_EQ(s.median, c.expected.median) << c.times.size();
    EXPECT_DOUBLE_EQ(s.p99, c.expected.p99) << c.times.size();
    EXPECT_DOUBLE_EQ(s.worst, c.expected.worst) << c.times.size();
    EXPECT_EQ(s.over16, c.expected.over16) << c.times.size();
  }
  // The values are count, median, 99th percentile, worst and number over 16 ms. The worst differs
  // from the percentile here, so swapping the two in the text would be noticed.
  EXPECT_EQ(engine::FrameTimes::Describe({4, 2.5, 17.0, 17.25, 1}),
            "Frame times: 4 frames, median 2.500 ms, 99th percentile 17.000 ms, worst 17.250 ms, 1 over 16 ms");
}

TEST(HostCommandLine, ReadsTheOptions) {
  // Values come both as a separate argument and after an equals sign, because the parser accepts
  // either form.
  const char* argv[] = {"puzzle", "--headless", "--frames", "30", "--screenshot=out.png", "--scene", "a.scene",
                        "--data-dir", "/tmp/d", "--input=bot.json", "--content-dir", "c", "--offline",
                        "--frame-times", "t.csv", "--publisher-config=p.json", "--exit-when-playable",
                        "--after-playable", "2.5"};
  std::string error;
  // The count is written by hand and includes the program name. It has to grow with the list
  // above, or the last arguments are not read.
  auto o = engine::HostCommandLine::Parse(19, argv, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 30);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->scene, "a.scene");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->inputScript, "bot.json");
  EXPECT_EQ(o->contentDir, "c");
  EXPECT_TRUE(o->offline);
  EXPECT_EQ(o->frameTimes, "t.csv");
  EXPECT_EQ(o->publisherConfig, "p.json");
  EXPECT_TRUE(o->exitWhenPlayable);
  EXPECT_FLOAT_EQ(o->afterPlayableSeconds, 2.5f);
  const char* none[] = {"puzzle"};
  auto d = engine::HostCommandLine::Parse(1, none, &error);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_FALSE(d->offline);
  // Without --frames the value is -1. The option itself accepts numbers from 1, so no command line
  // can ask for this value.
  EXPECT_EQ(d->frames, -1);
  EXPECT_FALSE(d->exitWhenPlayable);
  EXPECT_EQ(d->afterPlayableSeconds, 0.0f);
}

TEST(HostCommandLine, RefusesWhatItDoesNotKnow) {
  // Numbers must use up their whole text, so "12x" and "2s" are refused. "nan" needs its own case
  // because it compares false with both ends of a range. Options that are plain switches take no
  // value, so "--headless=yes" is an unknown option and not a switch turned on.
  std::map<std::vector<std::string>, std::string> cases = {
      {{"--frames"}, "--frames needs a number"},
      {{"--frames", "ten"}, "whole number from 1"},
      {{"--frames", "0"}, "whole number from 1"},
      {{"--frames=12x"}, "whole number from 1"},
      {{"--screenshot"}, "--screenshot needs a path"},
      {{"--scene="}, "--scene needs a path"},
      {{"--frame-times"}, "--frame-times needs a path"},
      {{"--publisher-config"}, "--publisher-config needs a path"},
      {{"--after-playable"}, "--after-playable needs a number of seconds"},
      {{"--after-playable", "-1"}, "seconds from 0 to 3600"},
      {{"--after-playable=2s"}, "seconds from 0 to 3600"},
      {{"--after-playable", "nan"}, "seconds from 0 to 3600"},
      {{"--exit-when-playable=1"}, "unknown option"},
      {{"--fast"}, "unknown option \"--fast\""},
      {{"--headless=yes"}, "unknown option"},
      {{"--offline=no"}, "unknown option"},
      {{"stray"}, "unknown option \"stray\""},
  };
  for (const auto& [args, expected] : cases) {
    std::vector<const char*> argv = {"puzzle"};
    // The pointers are borrowed from the strings in the case, which outlive the call. The list has
    // no null at its end, so the parser must go by the count.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::string error;
    EXPECT_FALSE(engine::HostCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), &error)) << args[0];
    EXPECT_NE(error.find(expected), std::string::npos) << args[0] << " -> " << error;
  }
}

// The store-screenshot folder is an option of development builds: read there, refused elsewhere,
// and a missing folder is the usual missing-value error either way.
TEST(HostCommandLine, StoreScreenshotsOnlyInDevelopmentBuilds) {
  struct Case {
    std::vector<std::string> args;
    bool development;
    std::string folder;    // read, when `error` is empty
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {{"--store-screenshots", "/tmp/shots"}, true, "/tmp/shots", ""},
           {{"--store-screenshots=shots"}, true, "shots", ""},
           {{"--store-screenshots", "/tmp/shots"}, false, "", "only in development builds"},
           {{"--store-screenshots"}, true, "", "--store-screenshots needs a folder"},
           {{"--store-screenshots="}, false, "", "--store-screenshots needs a folder"},
       }) {
    std::vector<const char*> argv = {"puzzle"};
    for (const auto& a : c.args) argv.push_back(a.c_str());
    std::string error;
    // The last argument tells the parser which kind of build to act as, so both kinds are tested
    // from one executable.
    auto o = engine::HostCommandLine::Parse(static_cast<int>(argv.size()), argv.data(), &error, c.development);
    const std::string label = c.args[0] + (c.development ? " (development)" : "");
    if (c.error.empty()) {
      ASSERT_TRUE(o) << label << ": " << error;
      EXPECT_EQ(o->storeScreenshots, c.folder) << label;
    } else {
      EXPECT_FALSE(o) << label;
      EXPECT_NE(error.find(c.error), std::string::npos) << label << " -> " << error;
    }
  }
  // The help text follows the same rule as the parser: it lists the option only where it would be
  // accepted.
  EXPECT_NE(engine::HostCommandLine::Usage("puzzle", true).find("--store-screenshots DIR"), std::string::npos);
  EXPECT_EQ(engine::HostCommandLine::Usage("puzzle", false).find("--store-screenshots"), std::string::npos);
}

// A held screen size: set over the screen with a whole-screen safe area, changed by a second hold,
// and given back, size and safe area as before the first hold, by the release; headless, the
// captured frame is as large as the held size.
TEST(ScreenHold, HoldsAndGivesBackTheScreenAndTheFramebufferFollows) {
  engine::World world;
  // The static Screen functions take no world, so the test's world has to be the current one
  // before they are used.
  world.MakeCurrent();
  auto& screen = world.ScreenData();
  screen.width = 540;
  screen.height = 960;
  // The safe area is shorter than the screen, 872 of 960. A release that merely reset it to the
  // whole screen would give 960 and fail below.
  screen.safeArea = engine::Rect(0, 0, 540, 872);
  screen.Hold(1080, 1920);
  EXPECT_TRUE(engine::Screen::IsHeld());
  EXPECT_EQ(engine::Screen::Width(), 1080);
  EXPECT_EQ(engine::Screen::Height(), 1920);
  EXPECT_EQ(engine::Screen::SafeArea().height, 1920.0f);
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("screen-hold-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  world.Step(1.0f / 60);
  ASSERT_TRUE(engine::RenderSystem::Of(world).CaptureNow(dir / "held.png"));
  // A second hold without a release in between. It must not save 1080 x 1920 as the size to return
  // to, or the release below would give that back instead of 540 x 960.
  engine::Screen::Hold(300, 200);
  EXPECT_EQ(engine::Screen::Width(), 300);
  world.Step(1.0f / 60);
  ASSERT_TRUE(engine::RenderSystem::Of(world).CaptureNow(dir / "again.png"));
  engine::Screen::Release();
  EXPECT_FALSE(screen.IsHeld());
  EXPECT_EQ(screen.width, 540);
  EXPECT_EQ(screen.height, 960);
  EXPECT_EQ(screen.safeArea.height, 872.0f) << "the safe area of before the hold";
  engine::Screen::Release();  // nothing held: nothing changes
  EXPECT_EQ(screen.width, 540);
  // The sizes are read from the written files, which shows that the drawn picture changed and not
  // just the numbers in Screen.
  for (const auto& [file, w, h] : std::vector<std::tuple<const char*, int, int>>{{"held.png", 1080, 1920}, {"again.png", 300, 200}}) {
    auto image = engine::PngCodec::ReadFile(dir / file);
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->width, w) << file;
    EXPECT_EQ(image->height, h) << file;
  }
  std::filesystem::remove_all(dir);
}

TEST(HostEnvironment, ADisplayIsANonEmptyDisplayOrWaylandVariable) {
  // The last case has an empty DISPLAY beside a filled WAYLAND_DISPLAY: an empty first variable
  // must not end the search.
  struct {
    const char* display;
    const char* wayland;
    bool expected;
  } cases[] = {{nullptr, nullptr, false}, {"", "", false}, {":0", nullptr, true}, {nullptr, "wayland-0", true}, {"", "w", true}};
  for (auto& c : cases) {
    // HasDisplay is given this lookup function, so the test leaves the real environment alone.
    // Names are compared by content, and null means that a variable is not set.
    auto env = [&](const char* name) -> const char* {
      return std::string_view(name) == "DISPLAY" ? c.display : std::string_view(name) == "WAYLAND_DISPLAY" ? c.wayland : nullptr;
    };
    EXPECT_EQ(engine::HostEnvironment::HasDisplay(env), c.expected)
        << (c.display ? c.display : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
  }
}

#ifdef PUZZLE_HAS_SDL2
TEST(WindowHost, WithoutADisplayNoWindowOpens) {
  // SDL may start without a display; the host asks the environment first.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  engine::ScopedLogCapture log;
  engine::WindowHost host({});
  EXPECT_FALSE(host.Open());
  EXPECT_TRUE(log.Contains("no display"));
  // The environment belongs to the whole process, so it is put back for the tests that follow. An
  // empty variable stays unset, which counts as no display just the same.
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}
#endif

}  // namespace
