// The session bus is left to libdbus wherever it could reach or start one; only where it
// could do neither is SDL told at once that there is none, and the environment is as it
// was afterwards.
#include "platform/window/session_bus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

std::set<std::string> Programs, Files;
bool Runnable(const std::string& f) { return Programs.count(f) > 0; }
bool Present(const std::string& f) { return Files.count(f) > 0; }

TEST(SessionBus, LeftToLibdbusWhereverItCouldBeReached) {
  struct Case {
    const char* address;
    const char* runtime;
    const char* path;
    std::set<std::string> programs, files;
    bool reachable;
  } cases[] = {
      {"unix:path=/run/user/1000/bus", nullptr, "/usr/bin", {}, {}, true},
      {"", nullptr, "/usr/bin", {}, {}, true},  // named, if as nothing: libdbus's answer
      {nullptr, "/run/user/1000", "/usr/bin", {}, {"/run/user/1000/bus"}, true},
      {nullptr, "/run/user/1000", "/usr/bin", {}, {}, false},
      {nullptr, "", "/usr/bin", {}, {"/bus"}, false},
      {nullptr, nullptr, "/opt/bin", {"/usr/bin/dbus-launch"}, {}, true},
      {nullptr, nullptr, "/opt/bin:/usr/local/bin", {"/usr/local/bin/dbus-launch"}, {}, true},
      {nullptr, nullptr, "/opt/bin::/sbin", {"./dbus-launch"}, {}, true},  // empty: this folder
      {nullptr, nullptr, "/opt/bin:", {"./dbus-launch"}, {}, true},
      {nullptr, nullptr, "/opt/bin:/sbin", {"./dbus-launch"}, {}, false},
      {nullptr, nullptr, nullptr, {"/bin/dbus-launch"}, {}, true},  // no PATH: /bin:/usr/bin
      {nullptr, nullptr, nullptr, {"/usr/local/bin/dbus-launch"}, {}, false},
      {nullptr, nullptr, "/opt/bin:/usr/local/bin", {"/opt/bin/dbus-launchX"}, {}, false},
  };
  for (const Case& c : cases) {
    Programs = c.programs;
    Files = c.files;
    EXPECT_EQ(SessionBusReachable(c.address, c.runtime, c.path, Runnable, Present), c.reachable)
        << (c.address ? c.address : "(no address)") << ", " << (c.runtime ? c.runtime : "(no runtime)")
        << ", " << (c.path ? c.path : "(no PATH)");
  }
}

// In an environment with nothing to reach: an empty runtime folder and a path without
// dbus-launch (unless this machine has its own in /usr/bin, which libdbus would run).
TEST(SessionBus, NoneToStartOnlyWhileItLives) {
  const char* saved[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH"};
  std::string values[3];
  bool had[3];
  for (int i = 0; i < 3; i++) {
    const char* v = std::getenv(saved[i]);
    had[i] = v != nullptr;
    values[i] = v ? v : "";
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  char tmpl[] = "/tmp/plorin-bus-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  setenv("XDG_RUNTIME_DIR", tmpl, 1);
  setenv("PATH", tmpl, 1);
  const bool ownLauncher = access("/usr/bin/dbus-launch", X_OK) == 0;
  {
    NoSessionBusToStart noBus;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (ownLauncher) {
      EXPECT_EQ(address, nullptr);
    } else {
      ASSERT_NE(address, nullptr);
      EXPECT_STREQ(address, "none:");
    }
  }
  EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
  // One that is set stays as it is.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere", 1);
  {
    NoSessionBusToStart noBus;
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/nowhere");
  }
  EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/nowhere");
  rmdir(tmpl);
  for (int i = 0; i < 3; i++) {
    if (had[i])
      setenv(saved[i], values[i].c_str(), 1);
    else
      unsetenv(saved[i]);
  }
}

}  // namespace
