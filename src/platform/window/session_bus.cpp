#include "platform/window/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Where libdbus runs dbus-launch from before it searches the path.
constexpr const char* OwnLauncher = "/usr/bin/dbus-launch";
// The search path of execvp where PATH is not set.
constexpr const char* DefaultPath = "/bin:/usr/bin";
// An address of a kind libdbus does not know: it answers "no bus" without a system call.
constexpr const char* NoBus = "none:";

bool Runnable(const std::string& file) { return access(file.c_str(), X_OK) == 0; }

bool Present(const std::string& file) {
  struct stat st;
  return lstat(file.c_str(), &st) == 0;
}

}  // namespace

bool SessionBusReachable(const char* address, const char* runtimeDir, const char* path,
                         bool (*runnable)(const std::string&), bool (*present)(const std::string&)) {
  if (address) return true;  // whatever it names, even nothing, is libdbus's to try
  if (runtimeDir && *runtimeDir && present(std::string(runtimeDir) + "/bus")) return true;
  if (runnable(OwnLauncher)) return true;
  const std::string folders = path ? path : DefaultPath;
  for (size_t from = 0;;) {
    const size_t colon = folders.find(':', from);
    std::string folder = folders.substr(from, colon == std::string::npos ? colon : colon - from);
    if (folder.empty()) folder = ".";  // an empty entry is the current folder
    if (runnable(folder + "/dbus-launch")) return true;
    if (colon == std::string::npos) return false;
    from = colon + 1;
  }
}

NoSessionBusToStart::NoSessionBusToStart() {
  if (SessionBusReachable(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"),
                          std::getenv("PATH"), Runnable, Present))
    return;
  set_ = setenv("DBUS_SESSION_BUS_ADDRESS", NoBus, 1) == 0;
}

NoSessionBusToStart::~NoSessionBusToStart() {
  if (set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
