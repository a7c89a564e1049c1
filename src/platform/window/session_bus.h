// SDL asks for the desktop's session bus (D-Bus) as it starts, for the input methods and
// the screen saver. Where none is named and libdbus could neither find one nor start one
// (no dbus-launch to run), libdbus still forks and tries to run dbus-launch from every
// folder on PATH before it gives up; here SDL learns at once that there is none, the same
// answer without the fork.
#pragma once
#include <string>

// Whether libdbus could reach or start a session bus: one named in the environment, the
// user's bus in the runtime folder, or a dbus-launch that can be run (from its own folder
// or one on the search path). runnable tells whether a path names a program this user may
// run; present whether a path exists at all.
bool SessionBusReachable(const char* address, const char* runtimeDir, const char* path,
                         bool (*runnable)(const std::string&), bool (*present)(const std::string&));

// While it lives, where no session bus can be reached, libdbus is given an address that
// names no bus; the environment is as it was afterwards.
class NoSessionBusToStart {
 public:
  NoSessionBusToStart();
  ~NoSessionBusToStart();
  NoSessionBusToStart(const NoSessionBusToStart&) = delete;
  NoSessionBusToStart& operator=(const NoSessionBusToStart&) = delete;

 private:
  bool set_ = false;
};
