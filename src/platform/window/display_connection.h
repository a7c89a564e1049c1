// What the X display tells about an SDL window. Kept apart from the rest of the host: the
// X headers' macros clash with the emulated PC's names.
#pragma once
#include <SDL.h>

#include <string>
// False when OpenGL would draw the window in software (no direct rendering on X: a virtual
// or remote server, no GPU this user may use); true elsewhere.
bool GpuDrawsFor(SDL_Window* window);

// What the desktop says about the window's frame.
struct DesktopFrame {
  bool windowManager = false;  // a window manager runs (it may frame the window)
  bool workArea = false;       // it publishes the area that panels leave free
  bool frameKnown = false;     // it told the frame's sizes
  int left = 0, right = 0, top = 0, bottom = 0;
};
// Asks the window manager, where it can tell, which frame the (not yet shown) window will
// get, waiting up to waitMs for the answer.
DesktopFrame AskDesktop(SDL_Window* window, int waitMs);

// Where the window is shown, as the display has it now: the place and size of its
// inside in screen coordinates. False while the window manager has not shown the window
// yet. SDL's own record of the place follows the window manager's moves only once their
// events are taken in; elsewhere than on X it is all there is.
bool ShownPlace(SDL_Window* window, SDL_Rect* inside);

// From now on an X error about a window that is gone (BadWindow) is let pass; any other goes
// to the handler there was. For the window's end: SDL wakes its event wait by an event sent
// to the window on a connection of its own, and one sent as the window goes comes back as
// an error when that connection closes, which would end the program with status 1.
void ForgiveGoneWindows();

// Gives the window its title (UTF-8), also where the C library's locale is not UTF-8.
void ShowWindowTitle(SDL_Window* window, const std::string& title);
