// The game's executable of this build in a window: started on the fixture scene, played with the
// real pointer once it shows its frames, then closed by the window manager's request. It exits 0,
// and its output holds no sanitizer report and none of the sound library's own error lines (on a
// machine without a sound card the engine's one warning says it).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/support/temp_dir.hpp"
#include "tests/window/support/x_display.hpp"

extern char** environ;

namespace windowtest {
namespace {

// Counts the lines of `text` that contain `part`.
int LinesWith(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  int n = 0;
  for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos;
  return n;
}

TEST(WindowExecutable, PlayedAndClosedItExitsCleanly) {
  XDisplay x;
  ASSERT_TRUE(x.Connected());
  Display* display = x.Get();
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const enginetest::TempDir scratch;  // its own: other window tests run beside it
  const std::filesystem::path dir = scratch.Path();
  const std::string output = (dir / "output.txt").string();
  const std::string scene = std::string(PUZZLE_SOURCE_DIR) + "/content/resources/Scenes/FixtureThreeParts.scene";
  const std::string dataDir = (dir / "data").string();
  std::vector<const char*> argv{PUZZLE_APP, "--scene", scene.c_str(), "--data-dir", dataDir.c_str(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, PUZZLE_APP, &files, nullptr, const_cast<char* const*>(argv.data()), environ), 0);
  posix_spawn_file_actions_destroy(&files);

  // Its window: the first one mapped on the display that carries the game's title.
  Window window = 0;
  auto mapped = [&] {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      char* name = nullptr;
      if (e.type == MapNotify && XFetchName(display, e.xmap.window, &name) && name) {
        if (std::string(name) == "Puzzle") window = e.xmap.window;
        XFree(name);
      }
    }
    return window != 0;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto waitFor = [&](const std::function<bool()>& done) {
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      poll(&p, 1, 20);
    }
    return true;
  };
  const bool opened = waitFor(mapped);
  // Frames are shown: the camera's background colour of the fixture scene in the window's corner.
  const bool showing = opened && waitFor([&] { return x.PixelAt(window, 2, 2) == 0x304C78u; });
  if (showing) {
    // The wall from its zone towards its place, with the real pointer.
    x.MoveTo(window, 135, 768);
    x.Button(true);
    for (int i = 1; i <= 10; ++i) x.MoveTo(window, 135 + 13 * i, 768 - 33 * i);
    x.Button(false);
    x.RequestClose(window);
  } else {
    kill(pid, SIGKILL);
  }

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::ifstream in(output);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(opened) << "no window appeared; the game said:\n" << text;
  ASSERT_TRUE(showing) << "the window never showed the scene; the game said:\n" << text;
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  for (const char* report : {"Sanitizer", "runtime error", "ALSA lib"}) {
    EXPECT_EQ(LinesWith(text, report), 0) << report << " in:\n" << text;
  }
  EXPECT_LE(LinesWith(text, "No audio output"), 1) << text;
}

}  // namespace
}  // namespace windowtest
