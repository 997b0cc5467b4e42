#include "launcher/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "launcher/sdl/host_stick.h"
#include "launcher/sdl/keymap.h"
#include "launcher/sdl/picture_rect.h"
#include "launcher/sdl/picture_scaler.h"
#include "launcher/sdl/speaker_audio.h"
#include "launcher/sdl/test_pad.h"
#include "platform/machine.h"

namespace pc {

namespace {

// Wakes the window's loop (an SDL event) when the running program
// publishes a frame or the run has finished, so the loop can sleep in
// SDL_WaitEvent instead of polling.
class FrameWatcher {
 public:
  FrameWatcher(Uint32 wake_event, const std::function<bool()>& finished)
      : wake_event_(wake_event), finished_(finished), thread_([this] { Watch(); }) {}
  ~FrameWatcher() {
    quit_ = true;
    thread_.join();
  }

 private:
  void Watch() {
    uint32_t* signal = &TheMachine().frontend.window.frame_signal;
    uint32_t seen = __atomic_load_n(signal, __ATOMIC_ACQUIRE);
    while (!quit_) {
      const timespec timeout{0, 50'000'000};  // to look at quit_ and finished_
      syscall(SYS_futex, signal, FUTEX_WAIT, seen, &timeout, nullptr, 0);
      const uint32_t now = __atomic_load_n(signal, __ATOMIC_ACQUIRE);
      const bool done = finished_();
      if (now != seen || done) {
        seen = now;
        SDL_Event e{};
        e.type = wake_event_;
        SDL_PushEvent(&e);
      }
      if (done) return;
    }
  }

  const Uint32 wake_event_;
  const std::function<bool()>& finished_;
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

#ifdef SDL_VIDEO_DRIVER_X11
// A window destroyed by another client makes every later request on it
// fail; Xlib's default handler would end the process there, before the
// captures are finished. Those errors end the run as a close does.
// Installed before SDL starts, so SDL passes errors on to it and gives
// it back when it quits (its last requests may fail too).
std::atomic<bool> g_window_gone{false};
XErrorHandler g_next_x_handler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    g_window_gone = true;
    TheMachine().frontend.stopped = true;
    return 0;
  }
  return g_next_x_handler ? g_next_x_handler(display, error) : 0;
}

// The connection to the X server lost (the server gone, or this client
// killed by another): Xlib lets no thread that meets it go on, and its
// default ends the process at once, before the captures are finished.
// SDL keeps connections of its own, and any thread may be the one that
// meets it: the first ends the run; any other waits for that end.
std::function<void()> g_display_lost;
std::atomic_flag g_display_lost_taken = ATOMIC_FLAG_INIT;

int OnXConnectionLost(Display*) {
  TheMachine().frontend.stopped = true;
  if (!g_display_lost_taken.test_and_set() && g_display_lost) g_display_lost();
  for (;;) pause();
}

void CatchLostWindow() {
  if (!g_next_x_handler) g_next_x_handler = XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
}

// An EWMH window manager says so on the root window.
bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                     &data);
  if (data) XFree(data);
  return type == XA_WINDOW && count == 1;
}

// SDL's own moves do not reach the X server without a window manager.
void PlaceWindow(SDL_Window* window, const SDL_Rect& r) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, r.x, r.y, static_cast<unsigned>(r.w),
                    static_cast<unsigned>(r.h));
  XFlush(info.info.x11.display);
}
#else
constexpr bool g_window_gone = false;
std::function<void()> g_display_lost;
void CatchLostWindow() {}
bool HasWindowManager(SDL_Window*) { return true; }
void PlaceWindow(SDL_Window*, const SDL_Rect&) {}
#endif

// Sends what the process writes to stderr nowhere while it lives.
class QuietErrors {
 public:
  QuietErrors() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietErrors() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  const int saved_;
};

// A GL that rasterises on the processor (no GPU driver: a virtual
// machine, a remote desktop) costs many times what a plain copy does.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(0x1F01) : nullptr;  // GL_RENDERER
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software");
}

class Window {
 public:
  explicit Window(const WindowSettings& s) : settings_(s) {}
  ~Window();
  bool Open(std::string* error);
  // One pass: waits for events, takes them, then shows a new frame if
  // there is one.
  void Step();

 private:
  void Handle(const SDL_Event& e);
  void Close();
  void SetFullscreen(bool on);
  void Key(const SDL_KeyboardEvent& k);
  void ReleaseAllKeys();
  bool TakeFrame();
  void Present();

  WindowSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // the picture at the size it is shown
  int frame_w_ = 0, frame_h_ = 0;
  int window_w_ = 0, window_h_ = 0;  // its size when not fullscreen
  Uint32 format_ = SDL_PIXELFORMAT_ARGB8888;
  PictureScaler scaler_;
  SpeakerAudio audio_;
  HostStick stick_;
  TestPad test_pad_;
  uint8_t pixels_[200][320] = {};  // the frame shown
  uint8_t palette_[16][3] = {};
  uint64_t shown_ = 0;  // its number
  bool redraw_ = true;
  bool closed_ = false;
  bool desktop_sized_ = false;  // fullscreen by hand, with no window manager
  uint8_t held_[128] = {};      // keys sent down: 1 base, 2 grey
};

Window::~Window() {
  ReleaseAllKeys();
  audio_.Close();
  stick_.Close();
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool Window::Open(std::string* error) {
  CatchLostWindow();
  int video = 0;
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    // Wayland's library prints its own line when it finds no display
    // (no XDG_RUNTIME_DIR); ours says all of it.
    QuietErrors quiet;
    video = SDL_Init(SDL_INIT_VIDEO);
  } else {
    video = SDL_Init(SDL_INIT_VIDEO);
  }
  if (video != 0) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // With no display SDL falls back to drawing nowhere; only a user who
  // asks for that by SDL_VIDEODRIVER gets it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!SDL_getenv("SDL_VIDEODRIVER") && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    *error = "cannot open a window: no display";
    return false;
  }
  // Sound and sticks are extras: without them the game still plays.
  bool sound = false;
  {
    // With no sound card ALSA prints its own screenful first; our line
    // says all of it.
    QuietErrors quiet;
    sound = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && audio_.Open();
  }
  if (!sound) std::fprintf(stderr, "play: no sound: %s\n", SDL_GetError());
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
  test_pad_.Start();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // No larger than the screen's usable part: a window partly off the
  // screen cannot be seen whole nor moved back.
  window_w_ = 320 * settings_.scale;
  window_h_ = 240 * settings_.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (window_w_ > usable.w || window_h_ > usable.h)) {
    const int unit = std::max(80, std::min(usable.w / 4, usable.h / 3));
    window_w_ = 4 * unit;
    window_h_ = 3 * unit;
  }
  window_ = SDL_CreateWindow("townride", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w_, window_h_, flags);
  if (!window_) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && DrawsOnTheProcessor(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    // The picture is scaled already: the window's own framebuffer (shared
    // memory on X11) is the cheapest way to show it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // The window's own layout, when it has 8 bits a channel, spares the
  // renderer a conversion.
  const Uint32 native = SDL_GetWindowPixelFormat(window_);
  if (native == SDL_PIXELFORMAT_RGB888 || native == SDL_PIXELFORMAT_BGR888) format_ = native;
  // After the renderer, which may make the window anew.
  if (settings_.fullscreen) SetFullscreen(true);
  return true;
}

void Window::Step() {
  // Once closed the window waits only for the programs to end; SDL's
  // wake-ups go through the window, which may be gone.
  if (closed_) {
    SDL_Delay(2);
    return;
  }
  SDL_Event e;
  if (SDL_WaitEvent(&e)) {
    Handle(e);
    while (SDL_PollEvent(&e)) Handle(e);
  }
  if (g_window_gone && !closed_) Close();
  if (closed_) return;
  stick_.Flush();
  if (TakeFrame() || redraw_) Present();
}

void Window::Handle(const SDL_Event& e) {
  if (test_pad_.Handle(e) || stick_.Handle(e)) return;
  switch (e.type) {
    case SDL_QUIT: Close(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(e.key); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
      redraw_ = true;
      break;
    default: break;
  }
}

// Without a window manager nobody makes the window fullscreen, yet SDL
// would take it for the desktop's size and draw a picture cropped into
// it; there the window itself is made borderless and the desktop's size.
void Window::SetFullscreen(bool on) {
  if (HasWindowManager(window_)) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    PlaceWindow(window_, desktop);
  } else {
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) != 0) return;
    const int w = window_w_, h = window_h_;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    PlaceWindow(window_, {desktop.x + (desktop.w - w) / 2, desktop.y + (desktop.h - h) / 2, w, h});
  }
  desktop_sized_ = on && !HasWindowManager(window_);
  redraw_ = true;
}

// Every program ends at its next event; the window goes at once.
void Window::Close() {
  TheMachine().frontend.stopped = true;
  closed_ = true;
  ReleaseAllKeys();
  audio_.Close();
  if (!g_window_gone) SDL_HideWindow(window_);
}

void Window::Key(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;  // the keyboard makes its own repeats
  if (k.type == SDL_KEYDOWN && k.keysym.scancode == SDL_SCANCODE_RETURN && (k.keysym.mod & KMOD_ALT)) {
    SetFullscreen(!(desktop_sized_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)));
    redraw_ = true;
    return;
  }
  ScriptEvent e{};
  if (!HostKeyToScan(k.keysym.scancode, &e.code, &e.grey)) return;
  const uint8_t bit = e.grey ? 2 : 1;
  if (k.type == SDL_KEYDOWN) {
    held_[e.code] |= bit;
    e.action = ScriptAction::KeyDown;
  } else {
    if (!(held_[e.code] & bit)) return;
    held_[e.code] &= static_cast<uint8_t>(~bit);
    e.action = ScriptAction::KeyUp;
  }
  PushInput(e);
}

// Keys held when the window loses the keyboard would stay down for ever.
void Window::ReleaseAllKeys() {
  for (int code = 0; code < 128; code++) {
    for (uint8_t bit : {uint8_t{1}, uint8_t{2}}) {
      if (!(held_[code] & bit)) continue;
      ScriptEvent e{};
      e.action = ScriptAction::KeyUp;
      e.code = static_cast<uint8_t>(code);
      e.grey = bit == 2;
      PushInput(e);
    }
    held_[code] = 0;
  }
}

// Copies the newest published frame; false when there is none new.
bool Window::TakeFrame() {
  const FrontendState& f = TheMachine().frontend;
  for (int tries = 0; tries < 3; tries++) {
    const uint64_t n = __atomic_load_n(&f.window.frames_published, __ATOMIC_ACQUIRE);
    if (n == shown_ || n == 0) return false;
    std::memcpy(pixels_, f.window.frame_pixels[n % 2], sizeof pixels_);
    std::memcpy(palette_, f.window.frame_palette[n % 2], sizeof palette_);
    // The program writes the other buffer, unless it published again
    // meanwhile: then the copy may be torn, and the newer one is taken.
    if (__atomic_load_n(&f.window.frames_published, __ATOMIC_ACQUIRE) == n) {
      shown_ = n;
      return true;
    }
  }
  return false;
}

void Window::Present() {
  redraw_ = false;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const PictureRect r = FitPicture(out_w, out_h, settings_.integer_scale);
  if (!frame_ || frame_w_ != r.w || frame_h_ != r.h) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, r.w, r.h);
    if (!frame_) return;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frame_w_ = r.w;
    frame_h_ = r.h;
    scaler_.Resize(r.w, r.h);
  }
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, nullptr, &texels, &pitch) == 0) {
    SDL_PixelFormat* layout = SDL_AllocFormat(format_);
    uint32_t colours[16];
    for (int i = 0; i < 16; i++) colours[i] = SDL_MapRGB(layout, palette_[i][0], palette_[i][1], palette_[i][2]);
    SDL_FreeFormat(layout);
    scaler_.Scale(pixels_, colours, texels, pitch);
    SDL_UnlockTexture(frame_);
  }
  const SDL_Rect dest{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

}  // namespace

bool RunWindow(const WindowSettings& settings, const std::function<void()>& start,
               const std::function<bool()>& finished, const std::function<void()>& display_lost, std::string* error) {
  g_display_lost = display_lost;
  Window window(settings);
  if (!window.Open(error)) return false;
  const Uint32 wake_event = SDL_RegisterEvents(1);
  start();
  FrameWatcher watcher(wake_event, finished);
  while (!finished()) window.Step();
  return true;
}

}  // namespace pc
