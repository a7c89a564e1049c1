#include "platform/web/web_host.h"

#include "platform/web/web_clue_panel.h"

#include <emscripten.h>

#include <string>

#include "platform/input.h"
#include "platform/pc.h"
#include "platform/web/dom_keys.h"

// The page's side (page_library.js).
extern "C" {
int plorin_next_event(int* values, char* code, int codeSize, char* key, int keySize);
void plorin_wait(int ms, int waiting);
void plorin_present(const uint32_t* rgba);
void plorin_tone(int hz, int ms);
void plorin_screen(int open);
}

namespace {

// Longest wait of an idle poll; any input ends it at once.
constexpr int IdleWaitMs = 50;

constexpr HostPacing WebPacing{
    IdleWaitMs * 10,  // a blocking key read
    8,                // a key test this long after the last intake takes events in itself
    5,                // the page shows one frame per display refresh at most
    1 << 30,          // a delay is one wait
};

}  // namespace

WebHost::WebHost()
    : PacedHost(WebPacing), pixels_(size_t(ScreenWidth) * ScreenHeight) {
  // A real mouse, its events in a queue.
  SetInputRules({.holdUnseenReleases = true, .middleEndsChordWindow = true});
}

double WebHost::Now() { return emscripten_get_now(); }
long WebHost::Milliseconds() { return long(emscripten_get_now()); }
int WebHost::PollWaitMs() { return IdleWaitMs; }

bool WebHost::OpenScreen() {
  open_ = true;
  plorin_screen(1);
  RedrawAll();
  Present();
  return true;
}

void WebHost::CloseScreen() {
  open_ = false;
  plorin_screen(0);
}

void WebHost::Tone(int hz, int ms) {
  if (ms <= 0) return;
  plorin_tone(hz, ms);  // the page joins it sample-exactly to the tone before
  Delay(ms);
}

// A page cannot move the system pointer (which is hidden over the picture): the emulated one
// stays where the program put it, and clicks there, until the mouse moves again; from then on
// it follows the mouse.
void WebHost::PointerMoved() {}

void WebHost::MouseAt(long time, int x, int y) {
  if (x == mouseX_ && y == mouseY_) return;  // not moved since the program may have moved it
  mouseX_ = x;
  mouseY_ = y;
  InputEvent e;
  e.kind = InputKind::Motion;
  e.time = time;
  e.x = x;
  e.y = y;
  TakeInput(e);
}

void WebHost::TakeEvents(int waitMs, HostWaiting why, bool shown) {
  // The clue panel goes to the page as soon as it changed, beside the picture's pacing.
  SendCluePanelIfChanged();
  if (TakeWaiting()) return;
  // Even a wait of 0 lets the page run (its events, its frame).
  plorin_wait(waitMs, waitMs > 0 && shown ? int(why) : 0);
  TakeWaiting();
}

// The page's events, each stamped as it is taken in.
bool WebHost::TakeWaiting() {
  int v[4];
  char code[64], key[64];
  for (bool took = false;; took = true) {
    const PageEvent kind = PageEvent(plorin_next_event(v, code, sizeof code, key, sizeof key));
    InputEvent e;
    e.time = Milliseconds();
    switch (kind) {
      case PageEvent::None:
        return took;
      case PageEvent::Motion:
        MouseAt(e.time, v[0], v[1]);
        break;
      case PageEvent::Button:
        MouseAt(e.time, v[0], v[1]);
        e.kind = v[3] ? InputKind::ButtonDown : InputKind::ButtonUp;
        e.button = v[2];
        TakeInput(e);
        break;
      case PageEvent::Key: {
        DomKeyDown k;
        k.code = code;
        k.key = key;
        k.shift = v[0] & 1;
        k.ctrl = v[0] & 2;
        k.alt = v[0] & 4;
        k.meta = v[0] & 8;
        k.altGraph = v[0] & 16;
        e.kind = InputKind::KeyDown;
        if (MapDomKeyDown(k, e.key)) TakeInput(e);
        break;
      }
      case PageEvent::FocusLost:
        e.kind = InputKind::FocusLost;
        TakeInput(e);
        break;
      case PageEvent::ClueClick:
        PageClueClick(v[0], v[1]);
        break;
    }
  }
}

// The composed picture as the canvas takes it: bytes R, G, B, A, turned in place (one
// picture's memory, not two, to touch).
void WebHost::Present() {
  if (!open_) return;
  Shown();
  ComposePicture(pixels_.data());
  for (uint32_t& c : pixels_) c = 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
  plorin_present(pixels_.data());
}

void WebHost::ShowTitle(const std::string& title) {
  EM_ASM({ document.title = UTF8ToString($0); }, title.c_str());
}
