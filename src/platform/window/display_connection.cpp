// The X display connection of an SDL window.
#include <SDL.h>
#include <SDL_syswm.h>

int DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(wm.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}
