#include "platform/window/window_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/input.h"
#include "platform/pc.h"
#include "platform/window/session_bus.h"
#include "screen/clue_panel.h"
#include "window_icon.h"

namespace {

// Longest wait of a poll while the user is at work (a button down, input in the last
// second, a tone playing): the program's next pass comes this soon at the latest, so what
// the emulated PC times (a button's chord window, a held release) stays on time.
constexpr int BusyWaitMs = 4;
// Longest wait with nothing due: only the user's input or the window system wakes the
// program.
constexpr int IdleWaitMs = 1000;

constexpr HostPacing WindowPacing{
    IdleWaitMs,      // a blocking key read
    2 * BusyWaitMs,  // a key test this long after the last intake takes events in itself
    5,               // least time between two presents: motion costs a bounded rate
    10,              // longest single wait within a delay
};

}  // namespace

WindowHost::WindowHost() : PacedHost(WindowPacing) {
  // Ctrl+C and kill end the program as usual; the window's close button asks first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    NoSessionBusToStart noBus;  // SDL looks for the session bus once, here
    SDL_Init(SDL_INIT_EVENTS);
  }
  // A real mouse, its events in a queue.
  presenter_.Attach(&panel_);
  SetInputRules({.holdUnseenReleases = true, .middleEndsChordWindow = true});
}

WindowHost::~WindowHost() {
  CloseScreen();
  speaker_.Close();
  SDL_Quit();
}

bool WindowHost::OpenScreen() {
  if (window_) return true;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!video_) {
    // The window's class, as the desktop entry names it (StartupWMClass), so that docks and
    // task bars match the window with its launcher; one given in the environment wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", PLORIN_WM_CLASS, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", PLORIN_WM_CLASS, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "plorin: no display: %s\n", SDL_GetError());
      return false;
    }
    // Without a display SDL falls back to drivers that show nothing: that is no screen,
    // unless someone asked for one of them by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && std::strstr(asked, driver))) {
      std::fprintf(stderr, "plorin: no display (SDL offers only its \"%s\" video driver)\n",
                   driver);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    video_ = true;
  }
  SDL_Rect area{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0)
    area = {0, 0, 640, 480};
  int w, h;
  LargestFourThree(area.w, area.h, &w, &h);
  window_ = SDL_CreateWindow("PLORIN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::fprintf(stderr, "plorin: no window: %s\n", SDL_GetError());
    return false;
  }
  SetIcon();
  if (!presenter_.Open(window_)) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  fit_.Place(window_);
  SDL_ShowCursor(SDL_DISABLE);  // before the window shows: the system pointer never shows in it
  SDL_ShowWindow(window_);
  fit_.Shown();
  // The window manager has framed the window by now where it frames windows at all; the
  // events that tell the frame are taken in, so the window is fitted before it shows a picture.
  // Without a window manager they wait for the first poll, after the first picture.
  if (fit_.Soon()) {
    SDL_PumpEvents();
    fit_.WhenFramed(window_);
  }
  SDL_StartTextInput();
  const char* driver = SDL_GetCurrentVideoDriver();
  events_.PointerLeads(driver && std::strcmp(driver, "wayland") == 0);
  RedrawAll();  // the first present, once the program has drawn, shows the whole picture
  return true;
}

// The program's icon on the window, for the title bar, the task bar and Alt+Tab.
void WindowHost::SetIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(WindowIconPixels), WindowIconSize, WindowIconSize, 32,
      WindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void WindowHost::CloseScreen() {
  events_.SetRelative(false);
  presenter_.Close();
  if (window_) {
    ForgiveGoneWindows();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  fullscreen_ = false;
  presenter_.SetFullscreen(false);
  fit_.Cancel();
}

// Busy: something is due soon or the user is at work; otherwise a poll may sleep until
// the window system has something.
bool WindowHost::Busy() const {
  return InputBusy() || events_.Busy() || fit_.Soon() || speaker_.Open();
}

int WindowHost::PollWaitMs() { return Busy() ? BusyWaitMs : IdleWaitMs; }

int WindowHost::DueMs() {
  int due = events_.DueMs();
  const int speaker = speaker_.DueMs();
  if (speaker >= 0) due = due < 0 ? speaker : std::min(due, speaker);
  return due;
}

void WindowHost::Tone(int hz, int ms) {
  if (ms <= 0) return;
  if (!speaker_.Tone(hz, ms, [this](int wait) { Pump(wait, HostWaiting::Busy); })) Delay(ms);
}

void WindowHost::PointerMoved() {
  if (!window_) return;
  if (events_.Leads()) {
    events_.PointerPlaced();
    return;
  }
  // Only a window in use takes the system pointer.
  if (SDL_GetMouseFocus() != window_ && SDL_GetKeyboardFocus() != window_) return;
  // Motion that happened before the program's move is older than it: drop it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  int wx, wy;
  ScreenToWindow(presenter_.Geometry(), Pc.MouseX, Pc.MouseY, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void WindowHost::TakeEvents(int waitMs, HostWaiting, bool) {
  SDL_Event e;
  if (!NextEvent(&e, waitMs)) return;
  Handle(e);
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
}

void WindowHost::Handle(const SDL_Event& e) {
  // The mouse over the clue panel works the panel, never the program's pointer.
  if (window_ && !events_.Leads() && CluePanelEvent(panel_, e, presenter_.Geometry())) return;
  SDL_AudioDeviceID removed = 0;
  const unsigned ask =
      events_.Translate(e, window_, presenter_.Geometry(), speaker_.Id(), &removed);
  if (removed) speaker_.Removed(removed);
  if (ask & AskTexturesReset) presenter_.DeviceReset();
  if (ask & AskResized) presenter_.UpdateGeometry();
  if (ask & AskFullscreen && window_) ToggleFullscreen();
  if (ask & AskRedraw) RedrawAll();
}

void WindowHost::AfterIntake() {
  if (fit_.WhenFramed(window_)) {
    presenter_.UpdateGeometry();
    RedrawAll();  // the whole picture at the new size
  }
  events_.Settle();
}

// Alt+Enter: full screen and back, to a maximised window if it was one.
void WindowHost::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  presenter_.SetFullscreen(fullscreen_);
  if (fullscreen_) wasMaximized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
  fit_.Cancel();
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullscreen_ && wasMaximized_) SDL_MaximizeWindow(window_);
  presenter_.UpdateGeometry();
  RedrawAll();
}

void WindowHost::Present() {
  if (!window_) return;
  const bool whole = MustRedraw();
  Shown();
  presenter_.Present(whole);
}

// Before each look at the events (and the sleep it may be): the first window grows by the
// clue panel when a published source has come, and a panel that changed without the picture
// (F9, a click on a clue) is drawn, so that nothing waits for the next event.
void WindowHost::BeforeIntake() {
  speaker_.Idle();
  if (fit_.ForPanel(window_)) {
    presenter_.UpdateGeometry();
    RedrawAll();
  }
  if (window_ && CluePanelDue(panel_) && !PictureChanged()) Present();
}
