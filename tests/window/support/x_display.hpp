#pragma once
// The window tests' own connection to the X server the game's window is on: it moves the real
// pointer and presses its button (XTest), gives and takes the keyboard focus, resizes and asks to
// close windows the way a window manager does, and reads what the server holds. Each request is
// synchronous: when a call returns, the server has done it and sent the events it makes. The test
// owns one for as long as it drives a window.

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace windowtest {

class XDisplay {
 public:
  XDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
      ADD_FAILURE() << "the window tests need an X display: run them through scripts/virtual_display";
      return;
    }
    display_ = XOpenDisplay(name);
    if (!display_) {
      ADD_FAILURE() << "cannot connect to the X display " << name;
      return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
      ADD_FAILURE() << "the X display " << name << " has no XTest extension";
    }
    // A request the server refuses is a test failure, not the end of the process (Xlib's default).
    XSetErrorHandler(&XDisplay::OnError);
  }
  ~XDisplay() {
    if (other_) XDestroyWindow(display_, other_);
    if (display_) XCloseDisplay(display_);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool Connected() const { return display_ != nullptr; }
  Display* Get() const { return display_; }

  // The X window behind an SDL window.
  static Window WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
      ADD_FAILURE() << "the window is not an X11 window";
      return 0;
    }
    return info.info.x11.window;
  }

  // The size of a window as the server has it.
  std::pair<int, int> SizeOf(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
  }

  // The real pointer to pixel (x, y) of a window, then its left button down or up there.
  void MoveTo(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XSync(display_, False);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }

  void Resize(Window window, int width, int height) {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
  }

  void Focus(Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  // A small mapped window of the test's own, to hand the focus to.
  Window OtherWindow() {
    if (other_) return other_;
    Window root = DefaultRootWindow(display_);
    other_ = XCreateSimpleWindow(display_, root, 0, 0, 40, 40, 0, 0, 0);
    XSelectInput(display_, other_, StructureNotifyMask);
    XMapWindow(display_, other_);
    XEvent e;
    do {
      XWindowEvent(display_, other_, StructureNotifyMask, &e);
    } while (e.type != MapNotify);
    return other_;
  }

  // What a window manager sends when the player closes the window.
  void RequestClose(Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    XSync(display_, False);
  }

  // The colour (0xRRGGBB) the server shows at pixel (x, y) of a window.
  unsigned long PixelAt(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFu;
    XDestroyImage(image);
    return pixel;
  }

  // Pumps SDL's events until `done` holds, waiting on the X connection in between; false (a test
  // failure naming `what`) after `seconds`. SDL hands a focus change on only once it has held for a
  // moment, so the wait also wakes every few milliseconds to let SDL look again.
  static bool PumpUntil(SDL_Window* window, const std::function<bool()>& done, const std::string& what,
                        double seconds = 10.0) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    int fd = -1;
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
      fd = ConnectionNumber(info.info.x11.display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      SDL_PumpEvents();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the window never got " << what << " within " << seconds << " s";
        return false;
      }
      pollfd p{fd, POLLIN, 0};
      poll(&p, fd >= 0 ? 1 : 0, 10);
    }
  }

  // True when SDL's queue holds an event that `match` accepts (the events stay queued).
  static bool Queued(const std::function<bool(const SDL_Event&)>& match) {
    SDL_Event events[256];
    int n = SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i) {
      if (match(events[i])) return true;
    }
    return false;
  }

 private:
  static int OnError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    ADD_FAILURE() << "X request " << int(error->request_code) << " refused: " << text;
    return 0;
  }

  Display* display_ = nullptr;
  Window other_ = 0;
};

}  // namespace windowtest
