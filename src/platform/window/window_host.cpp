#include "platform/window/window_host.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/mouse_driver.h"
#include "platform/pc.h"

namespace {

// Longest wait of an idle poll: the program's next pass comes this soon at the latest.
constexpr int IdleWaitMs = 4;
// Least time between two presents, so a stream of pointer motion costs a bounded rate.
constexpr uint32_t MinFrameMs = 5;
// SDL's own event pump runs at least this often, for what does not come over the display
// connection (input method, signals).
constexpr uint32_t PumpEveryMs = 16;
// Longest wait of a blocking key read before it looks at the clock again.
constexpr int KeyWaitMs = 100;

uint32_t Since(uint32_t t) { return SDL_GetTicks() - t; }

int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

PictureGeometry FitPicture(int outW, int outH, int winW, int winH) {
  PictureGeometry g;
  g.outW = std::max(outW, 1);
  g.outH = std::max(outH, 1);
  g.winW = std::max(winW, 1);
  g.winH = std::max(winH, 1);
  int w = std::min(g.outW, g.outH * 4 / 3);
  int h = w * 3 / 4;
  w = std::max(w, 1);
  h = std::max(h, 1);
  g.dst = {(g.outW - w) / 2, (g.outH - h) / 2, w, h};
  return g;
}

void WindowToScreen(const PictureGeometry& g, int wx, int wy, int* sx, int* sy) {
  double px = (wx + 0.5) * g.outW / g.winW;
  double py = (wy + 0.5) * g.outH / g.winH;
  int x = int(std::floor((px - g.dst.x) * ScreenWidth / g.dst.w));
  int y = int(std::floor((py - g.dst.y) * ScreenHeight / g.dst.h));
  *sx = std::clamp(x, 0, ScreenWidth - 1);
  *sy = std::clamp(y, 0, ScreenHeight - 1);
}

void ScreenToWindow(const PictureGeometry& g, int sx, int sy, int* wx, int* wy) {
  double px = g.dst.x + (sx + 0.5) * g.dst.w / ScreenWidth;
  double py = g.dst.y + (sy + 0.5) * g.dst.h / ScreenHeight;
  *wx = int(std::floor(px * g.winW / g.outW));
  *wy = int(std::floor(py * g.winH / g.outH));
}

void SharpFactors(const SDL_Rect& dst, int maxTexture, int* fx, int* fy) {
  *fx =
      std::clamp((dst.w + ScreenWidth - 1) / ScreenWidth, 1, std::max(1, maxTexture / ScreenWidth));
  *fy = std::clamp((dst.h + ScreenHeight - 1) / ScreenHeight, 1,
                   std::max(1, maxTexture / ScreenHeight));
}

void LargestFourThree(int areaW, int areaH, int* w, int* h) {
  int width = std::min(areaW, areaH * 4 / 3);
  *w = std::max(width, 320);
  *h = std::max(width * 3 / 4, 240);
}

WindowHost::WindowHost() : rgb_(size_t(ScreenWidth) * ScreenHeight) {
  // Ctrl+C and kill end the program as usual; the window's close button asks first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Init(SDL_INIT_EVENTS);
}

WindowHost::~WindowHost() {
  CloseScreen();
  SpeakerClose(speaker_);
  SDL_Quit();
}

void WindowHost::EnsureAudio() {
  if (audioTried_) return;
  audioTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (!SpeakerOpen(speaker_)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowHost::OpenScreen() {
  EnsureAudio();
  if (window_) return true;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (!video_) {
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
  renderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) {
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  }
  if (!picture_) {
    std::fprintf(stderr, "plorin: no renderer: %s\n", SDL_GetError());
    CloseScreen();
    return false;
  }
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_ShowWindow(window_);
  FitWindowToDesktop();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  const char* driver = SDL_GetCurrentVideoDriver();
  pointerLeads_ = driver && std::strcmp(driver, "wayland") == 0;
  connection_ = DisplayConnection(window_);
  redraw_ = true;
  Present();
  return true;
}

// The window manager's frame is known only once the window is shown: shrink the window so
// that it fits the usable area with its frame.
void WindowHost::FitWindowToDesktop() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
  if (top + left + bottom + right == 0) return;
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) return;
  int availW = area.w - left - right, availH = area.h - top - bottom;
  int w, h, cw, ch;
  LargestFourThree(availW, availH, &w, &h);
  SDL_GetWindowSize(window_, &cw, &ch);
  if (cw <= w && ch <= h) return;
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowPosition(window_, area.x + left + (availW - w) / 2, area.y + top + (availH - h) / 2);
}

void WindowHost::DestroyTextures() {
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharpFx_ = sharpFy_ = 0;
}

void WindowHost::CloseScreen() {
  SetRelative(false);
  DestroyTextures();
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  connection_ = -1;
  fullscreen_ = false;
}

// The desktop always has its pointing device; SDL cannot tell that none is attached.
bool WindowHost::MousePresent() { return true; }

void WindowHost::Poll() {
  Pump(IdleWaitMs, true);
  unseen_ = 0;  // the program reads the buttons now
}

// The main loop tests for a key twice a pass and drops what the second test finds. Right
// after a poll has taken in the input, a key test only looks at the buffer, so a key typed
// while the program idles lands in a poll and is read by the first test, never dropped;
// only a key test that comes long after the last intake takes in events itself.
void WindowHost::KeyTest() {
  if (Since(lastIntake_) >= 2 * IdleWaitMs) Pump(IdleWaitMs, true);
}

void WindowHost::WaitForKey() {
  const bool quitBefore = Pc.QuitRequested;
  while (Pc.Keys.empty() && !(Pc.QuitRequested && !quitBefore)) Pump(KeyWaitMs, false);
}

void WindowHost::Delay(int ms) {
  uint32_t start = SDL_GetTicks();
  Pump(0, false);
  while (true) {
    uint32_t passed = Since(start);
    if (int64_t(passed) >= ms) break;
    Pump(int(std::min<int64_t>(ms - int64_t(passed), 10)), false);
  }
}

void WindowHost::Tone(int hz, int ms) {
  if (ms <= 0) return;
  EnsureAudio();
  if (speaker_.id == 0) {
    Delay(ms);
    return;
  }
  uint32_t start = SDL_GetTicks();
  // The queue holds only what plays within a buffer or two; a full one drains quickly.
  while (!SpeakerQueue(speaker_, hz, ms)) {
    if (Since(start) > 1000) return;
    Pump(1, false);
  }
  // Return while the last buffer of this tone is still to be rendered, so that a following
  // tone is queued in time and joins without a gap; the caller is held about ms.
  uint32_t limit = uint32_t(ms) + 1000;
  while (true) {
    int64_t over = SpeakerPending(speaker_) - speaker_.bufferSamples;
    if (over <= 0 || Since(start) > limit) break;  // the second test: the device stalled
    int64_t waitMs = over * 1000 / speaker_.voice.rate;
    Pump(int(std::clamp<int64_t>(waitMs, 1, IdleWaitMs)), false);
  }
}

void WindowHost::PointerMoved() {
  if (!window_) return;
  if (pointerLeads_) {
    fracX_ = fracY_ = 0;
    return;
  }
  // Only a window in use takes the system pointer.
  if (SDL_GetMouseFocus() != window_ && SDL_GetKeyboardFocus() != window_) return;
  // Motion that happened before the program's move is older than it: drop it.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  int wx, wy;
  ScreenToWindow(geometry_, Pc.MouseX, Pc.MouseY, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
  mustPump_ = true;
}

void WindowHost::SetRelative(bool on) {
  if (relative_ == on) return;
  relative_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  fracX_ = fracY_ = 0;
  mustPump_ = true;
}

// Takes in every waiting event, hands settled keys to the keyboard buffer and presents a
// changed picture. When there was nothing at all, first waits up to maxWaitMs for the next
// event. One SDL wait both looks for events and sleeps, so an idle poll costs one pass of
// the window system's queue.
void WindowHost::Pump(int maxWaitMs, bool holdClicks) {
  holdClicks_ = holdClicks;
  ReleaseHeldButtons();
  int wait = PresentIfDue() ? 0 : maxWaitMs;
  uint32_t now = SDL_GetTicks();
  if (PairBusy(pairing_))
    wait = std::min(wait, std::max(0, int(int32_t(PairDeadline(pairing_) - now))));
  if (window_ && (redraw_ || shownVersion_ != Pc.PictureVersion))
    wait = std::min(wait, std::max(1, int(MinFrameMs) - int(now - lastPresent_)));
  if (heldUp_) wait = std::min(wait, 1);
  if (holdClicks && MouseDriverDueMs() >= 0) wait = std::min(wait, int(MouseDriverDueMs()));
  SDL_Event e;
  if (NextEvent(&e, wait)) {
    HandleEvent(e);
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
  }
  SettleKeys();
  PresentIfDue();
  lastIntake_ = SDL_GetTicks();
}

// One look at the event queue; with nothing there, a sleep of at most waitMs until the
// window system sends something. On X11 the sleep is a poll of the display connection, and
// SDL's pump (a dozen system calls) runs only when the connection has data, after the host
// talked to the server itself, or every PumpEveryMs; an idle poll costs two system calls.
bool WindowHost::NextEvent(SDL_Event* e, int waitMs) {
  auto peep = [e] { return SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; };
  if (connection_ < 0) {
    SDL_PumpEvents();
    if (peep()) return true;
    return waitMs > 0 && SDL_WaitEventTimeout(e, waitMs) == 1;
  }
  pollfd p{connection_, POLLIN, 0};
  if (mustPump_ || Since(lastPump_) >= PumpEveryMs || ::poll(&p, 1, 0) > 0) {
    SDL_PumpEvents();
    mustPump_ = false;
    lastPump_ = SDL_GetTicks();
  }
  if (peep()) return true;
  if (waitMs <= 0) return false;
  waitMs = std::min<int>(waitMs, PumpEveryMs);
  if (::poll(&p, 1, waitMs) <= 0) return false;
  SDL_PumpEvents();
  lastPump_ = SDL_GetTicks();
  return peep();
}

// A release that comes before any mouse poll has seen its press is held back until one
// has, so that the program, which reads the button state, sees every click.
void WindowHost::ButtonEvent(int button, bool down) {
  uint16_t bit = uint16_t(1u << button);
  if (down) {
    if (heldUp_ & bit) HostMouseButton(button, false);  // a second click before the first was seen
    heldUp_ = uint16_t(heldUp_ & ~bit);
    HostMouseButton(button, true);
    unseen_ = uint16_t(unseen_ | bit);
  } else if (holdClicks_ && (unseen_ & bit)) {
    heldUp_ = uint16_t(heldUp_ | bit);
    heldSince_ = SDL_GetTicks();
  } else {
    HostMouseButton(button, false);
  }
}

void WindowHost::ReleaseHeldButtons() {
  if (!heldUp_) return;
  // Outside mouse polls nobody reads the buttons, and nothing is held for long.
  bool all = !holdClicks_ || Since(heldSince_) > 250;
  for (int b = 0; b < 3; b++) {
    uint16_t bit = uint16_t(1u << b);
    if ((heldUp_ & bit) && (all || !(unseen_ & bit))) {
      heldUp_ = uint16_t(heldUp_ & ~bit);
      HostMouseButton(b, false);
    }
  }
}

void WindowHost::SettleKeys() {
  PairExpire(pairing_, SDL_GetTicks(), keys_);
  for (const KeyPress& k : keys_) HostKeyPressed(k.scan, k.ch);
  keys_.clear();
}

void WindowHost::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Pc.QuitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(e.key);
      break;
    case SDL_TEXTINPUT:
      PairText(pairing_, e.text.text, e.text.timestamp, keys_);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonIndex(e.button.button);
      if (button < 0) break;
      if (!relative_) {
        int sx, sy;
        WindowToScreen(geometry_, e.button.x, e.button.y, &sx, &sy);
        HostMouseMoved(sx, sy);
      }
      ButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone: make them again.
      DestroyTextures();
      if (picture_) SDL_DestroyTexture(picture_);
      picture_ = renderer_
                     ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight)
                     : nullptr;
      if (picture_) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      redraw_ = true;
      break;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture && speaker_.id != 0 && e.adevice.which == speaker_.id) {
        SDL_CloseAudioDevice(speaker_.id);
        speaker_.id = 0;
      }
      break;
    default:
      break;
  }
}

void WindowHost::HandleWindowEvent(const SDL_WindowEvent& w) {
  if (!window_ || w.windowID != SDL_GetWindowID(window_)) return;
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Pc.QuitRequested = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateGeometry();
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Nothing stays held behind the user's back.
      heldUp_ = unseen_ = 0;
      HostReleaseAllButtons();
      PairReset(pairing_);
      SetRelative(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (pointerLeads_) SetRelative(true);
      break;
    default:
      break;
  }
}

void WindowHost::HandleKeyDown(const SDL_KeyboardEvent& k) {
  SDL_Scancode s = k.keysym.scancode;
  bool alt = (k.keysym.mod & KMOD_ALT) != 0;
  // The window's own shortcuts; the program never sees them.
  if (alt && (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER)) {
    if (!k.repeat && window_) {
      fullscreen_ = !fullscreen_;
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      mustPump_ = true;
      UpdateGeometry();
      redraw_ = true;
    }
    return;
  }
  if (alt && s == SDL_SCANCODE_F4) {
    Pc.QuitRequested = true;
    return;
  }
  PairKeyDown(pairing_, s, k.keysym.sym, k.keysym.mod, k.timestamp, keys_);
}

void WindowHost::HandleMotion(const SDL_MouseMotionEvent& m) {
  if (!window_) return;
  if (relative_) {
    // Window points to screen pixels, through the picture's scale.
    fracX_ += double(m.xrel) * geometry_.outW / geometry_.winW * ScreenWidth / geometry_.dst.w;
    fracY_ += double(m.yrel) * geometry_.outH / geometry_.winH * ScreenHeight / geometry_.dst.h;
    int dx = int(fracX_), dy = int(fracY_);
    fracX_ -= dx;
    fracY_ -= dy;
    if (dx || dy) HostMouseMoved(Pc.MouseX + dx, Pc.MouseY + dy);
    return;
  }
  int sx, sy;
  WindowToScreen(geometry_, m.x, m.y, &sx, &sy);
  HostMouseMoved(sx, sy);
}

void WindowHost::UpdateGeometry() {
  if (!window_ || !renderer_) return;
  int ow, oh, ww, wh;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) SDL_GetWindowSize(window_, &ow, &oh);
  SDL_GetWindowSize(window_, &ww, &wh);
  geometry_ = FitPicture(ow, oh, ww, wh);
}

bool WindowHost::PresentIfDue() {
  if (!window_) return false;
  if (!redraw_ && shownVersion_ == Pc.PictureVersion) return false;
  if (Since(lastPresent_) < MinFrameMs) return false;
  Present();
  return true;
}

// Composes the picture, enlarges it by whole factors without smoothing, and scales that
// once, smoothly, into the letterboxed 4:3 rectangle.
void WindowHost::Present() {
  if (!window_ || !renderer_ || !picture_) return;
  UpdateGeometry();
  shownVersion_ = Pc.PictureVersion;
  redraw_ = false;
  ComposePicture(rgb_.data());
  SDL_UpdateTexture(picture_, nullptr, rgb_.data(), ScreenWidth * int(sizeof(uint32_t)));
  int fx, fy;
  SharpFactors(geometry_.dst, maxTexture_, &fx, &fy);
  if (fx != sharpFx_ || fy != sharpFy_ || !sharp_) {
    DestroyTextures();
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               ScreenWidth * fx, ScreenHeight * fy);
    if (sharp_) {
      SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      sharpFx_ = fx;
      sharpFy_ = fy;
    }
  }
  SDL_Texture* final = picture_;
  if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    final = sharp_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, final, nullptr, &geometry_.dst);
  SDL_RenderPresent(renderer_);
  lastPresent_ = SDL_GetTicks();
  mustPump_ = true;  // the server's answers may have brought events along
}
