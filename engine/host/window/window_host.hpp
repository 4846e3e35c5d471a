#pragma once
// Runs a world in a desktop window (SDL2): the screen framebuffer shown each frame at the target frame
// rate, the left mouse button as one finger (touch 0), the keyboard, window focus and close as the
// application's focus and quit signals, a minimised window as the pause signal, the application's
// vertical sync switch on the renderer, sound through the SDL audio backend. Portrait 540x960 by default, resizable: the screen takes the
// window's size in pixels. Built only where SDL2 is present (PUZZLE_HAS_SDL2).

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class World;
class InputScript;

struct WindowHostOptions {
  int width = 540;
  int height = 960;
  std::string title = "Puzzle";
  int frames = -1;  // -1: until the window closes or the application quits
  std::shared_ptr<InputScript> input;
  std::filesystem::path finalScreenshot;
};

class WindowHost {
 public:
  explicit WindowHost(WindowHostOptions options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; false (logged) when there is no display or the window cannot be made.
  bool Open();
  // Runs the loop until the window closes, the application quits or the frames are done; then the
  // quit notice. Returns the exit code: 0, or 1 when the screenshot could not be written.
  int Run(World& world);

 private:
  void Close();
  bool Present(World& world);
  // Vertical sync on for a count above 0, off for 0; only when it changes.
  void ApplyVSync(int count);

  WindowHostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool sdlStarted_ = false;
  bool vsyncApplied_ = false;
  bool vsyncOn_ = false;
};

}  // namespace engine
