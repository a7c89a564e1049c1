// What the X display tells about an SDL window: its connection, whether the GPU can draw
// for it, and the window manager's frame and work area, through the Xlib SDL has loaded.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/window/display_connection.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>

namespace {

struct Xlib {
  bool ok = false;
  Atom (*internAtom)(Display*, const char*, Bool);
  int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                     unsigned long*, unsigned char**);
  int (*free)(void*);
  Status (*sendEvent)(Display*, Window, Bool, long, XEvent*);
  int (*flush)(Display*);
  Bool (*queryExtension)(Display*, const char*, int*, int*, int*);
  char* (*displayString)(Display*);
  XErrorHandler (*setErrorHandler)(XErrorHandler);
  int (*sync)(Display*, Bool);
  Status (*attributes)(Display*, Window, XWindowAttributes*);
  Bool (*translate)(Display*, Window, Window, int, int, int*, int*, Window*);
  int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);

  Xlib() {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    ok = get(internAtom, "XInternAtom") && get(getProperty, "XGetWindowProperty") &&
         get(free, "XFree") && get(sendEvent, "XSendEvent") && get(flush, "XFlush") &&
         get(queryExtension, "XQueryExtension") && get(displayString, "XDisplayString") &&
         get(setErrorHandler, "XSetErrorHandler") && get(sync, "XSync") &&
         get(attributes, "XGetWindowAttributes") && get(translate, "XTranslateCoordinates") &&
         get(changeProperty, "XChangeProperty");
  }
};

const Xlib& X() {
  static const Xlib x;
  return x;
}

bool X11Window(SDL_Window* window, Display** d, Window* w) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  *d = wm.info.x11.display;
  *w = wm.info.x11.window;
  return X().ok;
}

// Up to count 32-bit values of a property; how many there were.
int Cardinals(Display* d, Window w, const char* name, Atom type, long* out, int count) {
  Atom actual;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  if (X().getProperty(d, w, X().internAtom(d, name, False), 0, count, False, type, &actual,
                      &format, &n, &after, &data) != Success ||
      !data) {
    return 0;
  }
  int got = 0;
  if (format == 32)
    for (; got < int(n) && got < count; got++) out[got] = reinterpret_cast<long*>(data)[got];
  X().free(data);
  return got;
}

bool badWindow = false;
int NoteError(Display*, XErrorEvent*) {
  badWindow = true;
  return 0;
}

XErrorHandler BeforeForgiving = nullptr;
int ForgiveBadWindow(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  return BeforeForgiving ? BeforeForgiving(d, e) : 0;
}

// A window manager runs: the root names its check window, and that window (which is gone
// when the window manager has ended) names itself.
bool WindowManagerRuns(Display* d, Window root) {
  long check = 0, self = 0;
  if (Cardinals(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) != 1) return false;
  X().sync(d, False);
  badWindow = false;
  XErrorHandler old = X().setErrorHandler(NoteError);
  int n = Cardinals(d, Window(check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self, 1);
  X().sync(d, False);
  X().setErrorHandler(old);
  return !badWindow && n == 1 && self == check;
}

bool Supported(Display* d, Window root, const char* atom) {
  long list[256];
  int n = Cardinals(d, root, "_NET_SUPPORTED", XA_ATOM, list, 256);
  Atom want = X().internAtom(d, atom, False);
  for (int i = 0; i < n; i++)
    if (Atom(list[i]) == want) return true;
  return false;
}

}  // namespace
#endif

bool GpuDrawsFor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* d;
  Window w;
  if (!X11Window(window, &d, &w)) return true;  // not X: the renderer SDL picks
  // The GPU draws only for a local server that hands out direct rendering, through a
  // render node this user may open.
  const char* name = X().displayString(d);
  if (!name || !(name[0] == ':' || std::strncmp(name, "unix:", 5) == 0)) return false;
  int op, ev, err;
  if (!X().queryExtension(d, "DRI3", &op, &ev, &err) &&
      !X().queryExtension(d, "DRI2", &op, &ev, &err))
    return false;
  bool node = false;
  if (DIR* dri = opendir("/dev/dri")) {
    while (dirent* e = readdir(dri)) {
      if (std::strncmp(e->d_name, "renderD", 7) != 0) continue;
      int fd = open(("/dev/dri/" + std::string(e->d_name)).c_str(), O_RDWR | O_CLOEXEC);
      if (fd >= 0) {
        close(fd);
        node = true;
        break;
      }
    }
    closedir(dri);
  }
  return node;
#else
  (void)window;
  return true;
#endif
}

void ForgiveGoneWindows() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!X().ok || BeforeForgiving) return;
  BeforeForgiving = X().setErrorHandler(ForgiveBadWindow);
#endif
}

DesktopFrame AskDesktop(SDL_Window* window, int waitMs) {
  DesktopFrame f;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* d;
  Window w;
  if (!X11Window(window, &d, &w)) {
    f.windowManager = true;  // another window system: assume the worst
    return f;
  }
  Window root = DefaultRootWindow(d);
  f.windowManager = WindowManagerRuns(d, root);
  if (!f.windowManager) return f;
  long area[4];
  f.workArea = Cardinals(d, root, "_NET_WORKAREA", XA_CARDINAL, area, 4) == 4;
  long e[4];
  auto read = [&] {
    if (Cardinals(d, w, "_NET_FRAME_EXTENTS", XA_CARDINAL, e, 4) != 4) return false;
    f.left = int(e[0]), f.right = int(e[1]), f.top = int(e[2]), f.bottom = int(e[3]);
    f.frameKnown = true;
    return true;
  };
  if (read() || !Supported(d, root, "_NET_REQUEST_FRAME_EXTENTS")) return f;
  // Ask the window manager what frame it will give the window before it is shown.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = X().internAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  ev.xclient.format = 32;
  X().sendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  X().flush(d);
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!read() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#else
  (void)window;
  (void)waitMs;
  f.windowManager = true;
#endif
  return f;
}

bool ShownPlace(SDL_Window* window, SDL_Rect* inside) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* d;
  Window w;
  if (X11Window(window, &d, &w)) {
    XWindowAttributes a;
    Window child;
    if (!X().attributes(d, w, &a) || a.map_state != IsViewable) return false;
    if (!X().translate(d, w, a.root, 0, 0, &inside->x, &inside->y, &child)) return false;
    inside->w = a.width;
    inside->h = a.height;
    return true;
  }
#endif
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return false;
  SDL_GetWindowPosition(window, &inside->x, &inside->y);
  SDL_GetWindowSize(window, &inside->w, &inside->h);
  return true;
}

void ShowWindowTitle(SDL_Window* window, const std::string& title) {
  SDL_SetWindowTitle(window, title.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
  // SDL converts the title through the C library's locale, which this program leaves at
  // "C": outside ASCII, the title bar would keep the old title or show the bytes. The
  // window's names as X has them: UTF-8, and Latin-1 for the old property.
  Display* d;
  Window w;
  if (!X11Window(window, &d, &w)) return;
  std::string latin1;
  for (size_t i = 0; i < title.size();) {
    unsigned char c = title[i];
    unsigned u = c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) u = c & (0x3F >> more);
    for (int k = 1; k <= more && i + k < title.size(); k++) u = u << 6 | (title[i + k] & 0x3F);
    i += size_t(more) + 1;
    latin1 += u == 0x2014 ? '-' : u < 0x100 ? char(u) : '?';
  }
  const auto* utf8 = reinterpret_cast<const unsigned char*>(title.data());
  X().changeProperty(d, w, X().internAtom(d, "_NET_WM_NAME", False), X().internAtom(d, "UTF8_STRING", False), 8,
                     PropModeReplace, utf8, int(title.size()));
  X().changeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
  X().flush(d);
#endif
}
