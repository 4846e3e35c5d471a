#include "engine/host/window/window_host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/recording_audio_backend.hpp"
#include "engine/audio/sdl/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/host/host_environment.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

namespace {

// Where the frame is shown in the renderer's output: all of it, or, for a held screen size of another
// shape, the largest rectangle of the frame's shape centred in it.
SDL_Rect ShownRect(SDL_Renderer* renderer, World* world) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  if (world == nullptr) return SDL_Rect{0, 0, ow, oh};
  const ScreenState& screen = world->ScreenData();
  const int fw = screen.width, fh = screen.height;
  if (fw <= 0 || fh <= 0 || ow <= 0 || oh <= 0 || static_cast<long long>(fw) * oh == static_cast<long long>(fh) * ow) {
    return SDL_Rect{0, 0, ow, oh};
  }
  const double scale = std::min(static_cast<double>(ow) / fw, static_cast<double>(oh) / fh);
  const int w = std::max(1, static_cast<int>(std::lround(fw * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(fh * scale)));
  return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
}

}  // namespace


namespace {

KeyCode MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

}  // namespace

WindowHost::WindowHost(WindowHostOptions options) : options_(std::move(options)) {}

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open() {
  if (!HostEnvironment::HasDisplay()) {
    Log::Warning("Window host: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    return false;
  }
  // The screen is composed in software, so the window only needs its pixels copied in. SDL would
  // otherwise back the window with a GL texture, which loads the display's GL driver (on machines
  // without a GPU a whole software rasteriser) for nothing. The environment may still ask for it
  // (SDL_FRAMEBUFFER_ACCELERATION, SDL_RENDER_DRIVER).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Window host: SDL video cannot start: ") + SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Warning(std::string("Window host: cannot create the window: ") + SDL_GetError());
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    Log::Warning(std::string("Window host: cannot create a renderer: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_StartTextInput();  // typed text for the text fields
  return true;
}

void WindowHost::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdlStarted_ = false;
}

bool WindowHost::Present() {
  const Framebuffer& screen = RenderSystem::Of(*world_).Screen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return true;
  if (!texture_ || textureWidth_ != screen.Width() || textureHeight_ != screen.Height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.Width(),
                                 screen.Height());
    if (!texture_) {
      Log::Error(std::string("Window host: cannot create the screen texture: ") + SDL_GetError());
      return false;
    }
    textureWidth_ = screen.Width();
    textureHeight_ = screen.Height();
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  screen.CopyToArgb(static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(texture_);
  SDL_RenderClear(renderer_);
  const SDL_Rect shown = ShownRect(renderer_, world_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &shown);
  SDL_RenderPresent(renderer_);
  return true;
}

RgbaImage WindowHost::ReadBack() {
  if (!renderer_ || !texture_) {
    Log::Error("Window host: nothing shown to read back");
    return {};
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return {};
  // What a renderer held after its last present is undefined for some backends, so the last frame is
  // drawn again, exactly as Present draws it, and read before anything is shown.
  SDL_RenderClear(renderer_);
  const SDL_Rect shown = ShownRect(renderer_, world_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &shown);
  RgbaImage image(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
    Log::Error(std::string("Window host: cannot read the window's pixels: ") + SDL_GetError());
    return {};
  }
  return image;
}

void WindowHost::UpdateScreenSize() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  ScreenState& screen = world_->ScreenData();
  // A size a tool holds stays; the window shows it scaled (ShownRect).
  if (screen.IsHeld()) return;
  if (w > 0 && h > 0 && (w != screen.width || h != screen.height)) {
    screen.width = w;
    screen.height = h;
    ScreenSettings insets;
    insets.insets = options_.safeInsets;
    screen.safeArea = insets.SafeAreaFor(w, h);
  }
}

void WindowHost::HandleEvents() {
  World& world = *world_;
  InputSystem& input = InputSystem::Of(world);
  // Window points to screen pixels from the bottom-left corner (the centre of the pixel under the
  // pointer), through the rectangle the frame is shown in.
  auto toScreen = [&](int x, int y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect shown = ShownRect(renderer_, world_);
    const float ox = (x + 0.5f) * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float oy = (y + 0.5f) * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    const float sx = static_cast<float>(world.ScreenData().width) / static_cast<float>(std::max(1, shown.w));
    const float sy = static_cast<float>(world.ScreenData().height) / static_cast<float>(std::max(1, shown.h));
    return Vector2{(ox - static_cast<float>(shown.x)) * sx, world.ScreenData().height - (oy - static_cast<float>(shown.y)) * sy};
  };
  SDL_Event e;
  while (!closed_ && SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        // A desktop window that loses the focus is where a phone's app goes to the background: the
        // game hears the focus change and the pause, and on the way back the resume, then the focus.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          if (world.App().paused) world.SendPause(false);
          world.SendFocus(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The system takes the finger away with the focus.
          if (pointerDown_) input.PointerCancel(0);
          pointerDown_ = false;
          world.SendFocus(false);
          if (!world.App().paused) world.SendPause(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !pointerDown_) {
          pointerDown_ = true;
          SDL_CaptureMouse(SDL_TRUE);
          input.PointerDown(0, toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (pointerDown_) input.PointerMove(0, toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && pointerDown_) {
          pointerDown_ = false;
          SDL_CaptureMouse(SDL_FALSE);
          input.PointerUp(0, toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) input.KeyDown(MapKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        input.KeyUp(MapKey(e.key.keysym.sym));
        break;
      case SDL_APP_LOWMEMORY:
        world.SendLowMemory();
        break;
      case SDL_TEXTINPUT:
        input.TypeText(e.text.text);
        break;
      default:
        break;
    }
  }
}

void WindowHost::ApplyVSync(int count) {
  const bool on = count > 0;
  if (vsyncApplied_ && on == vsyncOn_) return;
  vsyncApplied_ = true;
  vsyncOn_ = on;
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
    Log::Warning(std::string("Window host: cannot switch vertical sync ") + (on ? "on" : "off") + ": " + SDL_GetError());
}

bool WindowHost::Begin(World& world) {
  if (!window_) {
    Log::Error("Window host: Run without an open window");
    return false;
  }
  world_ = &world;
  world.MakeCurrent();
  InputSystem& input = InputSystem::Of(world);
  if (options_.input) input.AddSource(options_.input);
  RenderSystem::Of(world).SetRenderEveryFrame(true);
  // Sound goes to the speakers while there is a window (the recording backend stays without a device).
  speakers_ = false;
  if (auto audio = SdlAudioBackend::Open()) {
    AudioSystem::Of(world).SetBackend(std::move(audio));
    speakers_ = true;
  }
  pointerDown_ = false;
  closed_ = false;
  frames_ = 0;
  UpdateScreenSize();
  lastCounter_ = SDL_GetPerformanceCounter();
  return true;
}

bool WindowHost::Frame() {
  if (!world_) return false;
  World& world = *world_;
  auto over = [&] {
    return closed_ || world.App().quitRequested || (options_.frames >= 0 && frames_ >= options_.frames);
  };
  if (over()) return false;
  HandleEvents();
  if (over()) return false;

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 now = SDL_GetPerformanceCounter();
  float delta = options_.frameSeconds > 0.0f
                    ? options_.frameSeconds
                    : static_cast<float>(static_cast<double>(now - lastCounter_) / static_cast<double>(frequency));
  lastCounter_ = now;
  ApplyVSync(world.App().vSyncCount);
  world.Step(delta);
  ++frames_;
  // A released hold: the screen takes the window's size again (it may have changed meanwhile).
  const bool held = world.ScreenData().IsHeld();
  if (screenWasHeld_ && !held) UpdateScreenSize();
  screenWasHeld_ = held;
  Present();

  if (options_.frameSeconds <= 0.0f) {
    // Hold the target frame rate (60 when the game sets none), with vertical sync on or off: the game
    // is a phone's, where the target frame rate rules and vertical sync only keeps a window from tearing.
    int fps = world.App().targetFrameRate > 0 ? world.App().targetFrameRate : 60;
    double frameSeconds = 1.0 / fps;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
    if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
  }
  return true;
}

int WindowHost::End() {
  if (!world_) return 1;
  World& world = *world_;
  int exitCode = 0;
  if (!options_.finalScreenshot.empty() && !RenderSystem::Of(world).CaptureNow(options_.finalScreenshot)) exitCode = 1;
  if (options_.input) InputSystem::Of(world).RemoveSource(options_.input);
  RenderSystem::Of(world).SetRenderEveryFrame(false);
  world.SendQuit();
  // The device goes with the window; the world keeps recording what it plays.
  if (speakers_) AudioSystem::Of(world).SetBackend(std::make_unique<RecordingAudioBackend>());
  speakers_ = false;
  world_ = nullptr;
  return exitCode;
}

int WindowHost::Run(World& world) {
  if (!Begin(world)) return 1;
  while (Frame()) {
  }
  return End();
}

}  // namespace engine
