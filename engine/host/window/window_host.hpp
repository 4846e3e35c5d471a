#pragma once
// Runs a world in a desktop window (SDL2): the screen framebuffer shown each frame at the target frame
// rate, the left mouse button as one finger (touch 0), the keyboard and its typed text (SDL's text
// input, any language, for text fields), window focus as the application's focus and pause signals,
// closing the window as its quit, SDL's low-memory event as the low-memory signal, the application's
// vertical sync switch on the renderer, sound through the SDL audio backend.
// Portrait 540x960 by default, resizable: the screen takes the window's size in pixels. Built only
// where SDL2 is present (PUZZLE_HAS_SDL2). The caller owns the host and the world it runs.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/host/screen_settings.hpp"
#include "engine/render/rgba_image.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class World;
class InputScript;

struct WindowHostOptions {
  int width = 540;
  int height = 960;
  // Kept from each edge of the window's pixels whatever its size (the simulated notch).
  SafeInsets safeInsets;
  std::string title = "Puzzle";
  int frames = -1;  // -1: until the window closes or the application quits
  // 0: each frame steps the world by the real time passed and waits for the target frame rate.
  // Above 0: each frame steps it by this many seconds and follows the last one at once, so a run
  // is the same frame for frame as a headless run of the same step (tests).
  float frameSeconds = 0.0f;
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

  // Run in its three steps, for callers that act between frames (tests driving the window through
  // the display server). Begin takes the world over (input, sound, rendering each frame); Frame
  // handles the window's pending events, then steps and shows one frame, and returns false without
  // stepping once the window has closed, the application has quit or the frames are done; End
  // sends the quit notice, gives the world back and returns the exit code as Run does.
  bool Begin(World& world);
  bool Frame();
  int End();

  int FramesRun() const { return frames_; }
  // The window as the display server knows it (null before Open).
  SDL_Window* NativeWindow() const { return window_; }
  // What the window shows: the last frame as drawn into it, at the window's size in pixels. Empty
  // (logged) when nothing was shown yet or the pixels cannot be read.
  RgbaImage ReadBack();

 private:
  void Close();
  bool Present();
  void UpdateScreenSize();
  void HandleEvents();
  // Vertical sync on for a count above 0, off for 0; only when it changes.
  void ApplyVSync(int count);

  WindowHostOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  bool screenWasHeld_ = false;
  bool sdlStarted_ = false;

  // The loop's state between Begin and End.
  World* world_ = nullptr;
  bool speakers_ = false;
  bool pointerDown_ = false;
  bool closed_ = false;
  int frames_ = 0;
  unsigned long long lastCounter_ = 0;
  bool vsyncApplied_ = false;
  bool vsyncOn_ = false;
};

}  // namespace engine
