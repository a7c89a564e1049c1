// SDL's X11 video asks the display for its atoms one at a time as it starts and as it makes
// the first window: some forty round trips to the display before the first picture. Here the
// first of them (WM_PROTOCOLS, which SDL asks first) asks for all of them at once, in one
// round trip; libX11 keeps the answers, and SDL's own requests that follow are answered from
// there. The atoms are asked for in SDL's own order, so that the display numbers them as it
// would have. Part of the executable only: its XInternAtom comes before libX11's.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>
#include <iterator>

namespace {

const char* const StartAtoms[] = {
    // As the video starts.
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_NAME", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FOCUSED", "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_WM_ICON",
    "_NET_WM_PING", "_NET_WM_WINDOW_OPACITY", "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW",
    "_NET_FRAME_EXTENTS", "_SDL_WAKEUP", "UTF8_STRING", "PRIMARY", "XdndEnter", "XdndPosition",
    "XdndStatus", "XdndTypeList", "XdndActionCopy", "XdndDrop", "XdndFinished", "XdndSelection",
    "XKLAVIER_STATE", "_NET_SUPPORTING_WM_CHECK", "EDID",
    // The usable area, and the first window.
    "_NET_WORKAREA", "WM_LOCALE_NAME", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL", "STRING", "XdndAware"};

Display* asked = nullptr;  // the display asked for all of them

}  // namespace

extern "C" Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
  using One = Atom (*)(Display*, const char*, Bool);
  using Many = Status (*)(Display*, char**, int, Bool, Atom*);
  static const One one = reinterpret_cast<One>(dlsym(RTLD_NEXT, "XInternAtom"));
  static const Many many = reinterpret_cast<Many>(dlsym(RTLD_NEXT, "XInternAtoms"));
  if (!one) return None;
  if (many && display && display != asked && !onlyIfExists && name &&
      std::strcmp(name, StartAtoms[0]) == 0) {
    asked = display;
    Atom atoms[std::size(StartAtoms)];
    many(display, const_cast<char**>(StartAtoms), int(std::size(StartAtoms)), False, atoms);
  }
  return one(display, name, onlyIfExists);
}
