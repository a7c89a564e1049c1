// The real window under a virtual X server (Xvfb): the window opens and shows the picture,
// clicks and typing reach the program, the close button asks before the program ends, and
// without any display the program aborts.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"

// Xlib's types only; the library is loaded at run time for the close request.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string TempDir() {
  char tmpl[] = "/tmp/plorin-xvfb-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "/tmp";
}

// Starts a program with extra environment settings ("NAME=value", or "NAME" to remove it),
// its output going to files.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& out, const std::string& err, int keepFd = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) {
    size_t eq = e.find('=');
    if (eq == std::string::npos)
      unsetenv(e.c_str());
    else
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int r = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int in = open("/dev/null", O_RDONLY);
  dup2(in, 0);
  dup2(o, 1);
  dup2(r, 2);
  for (int fd = 3; fd < 256; fd++)
    if (fd != keepFd) close(fd);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to the time for the process to end; its exit status, or -1 (still running).
int WaitExit(pid_t pid, double seconds) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -2;
    if (Clock::now() > end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

bool Until(double seconds, const std::function<bool()>& done) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

// A virtual X server on a free display number, ready for connections.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;  // ":91"

  bool Start(const std::string& dir) {
    for (int n = 91; n < 140; n++) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      struct stat st;
      if (stat(lock.c_str(), &st) == 0 || stat(sock.c_str(), &st) == 0) continue;
      int fds[2];
      if (pipe(fds) != 0) return false;
      // Xvfb writes the display number to the pipe once it accepts connections. Without
      // -noreset it would reset whenever its last client leaves, and refuse connections
      // while it does.
      pid = Spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", "-noreset", "-displayfd", std::to_string(fds[1])},
                  {}, dir + "/xvfb.out", dir + "/xvfb.err", fds[1]);
      close(fds[1]);
      std::string got;
      pollfd pfd{fds[0], POLLIN, 0};
      auto end = Clock::now() + std::chrono::seconds(15);
      while (Clock::now() < end && got.find('\n') == std::string::npos) {
        if (poll(&pfd, 1, 200) > 0) {
          char buf[32];
          ssize_t r = read(fds[0], buf, sizeof buf);
          if (r <= 0) break;  // the server gave up (display taken)
          got.append(buf, size_t(r));
        }
      }
      close(fds[0]);
      if (got.find('\n') != std::string::npos) {
        name = ":" + std::to_string(n);
        return true;
      }
      kill(pid, SIGTERM);
      WaitExit(pid, 5);
      pid = -1;
    }
    return false;
  }

  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitExit(pid, 5) == -1) {
      kill(pid, SIGKILL);
      WaitExit(pid, 5);
    }
    pid = -1;
  }
};

// The window manager's close button: WM_DELETE_WINDOW sent to the window.
bool SendCloseRequest(const std::string& display, unsigned long window) {
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  if (!lib) return false;
  auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  auto internAtom =
      reinterpret_cast<Atom (*)(Display*, const char*, int)>(dlsym(lib, "XInternAtom"));
  auto sendEvent =
      reinterpret_cast<int (*)(Display*, Window, int, long, XEvent*)>(dlsym(lib, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XFlush"));
  auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
  bool ok = false;
  if (openDisplay && internAtom && sendEvent && flush && closeDisplay) {
    if (Display* d = openDisplay(display.c_str())) {
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = window;
      ev.xclient.message_type = internAtom(d, "WM_PROTOCOLS", 0);
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = long(internAtom(d, "WM_DELETE_WINDOW", 0));
      ev.xclient.data.l[1] = 0;  // CurrentTime
      ok = sendEvent(d, window, 0, 0, &ev) != 0;
      flush(d);
      closeDisplay(d);
    }
  }
  dlclose(lib);
  return ok;
}

class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    ASSERT_TRUE(x_.Start(dir_)) << "Xvfb could not be started: " << ReadFile(dir_ + "/xvfb.err");
    setenv("DISPLAY", x_.name.c_str(), 1);
  }

  void TearDown() override {
    if (plorin_ > 0) {
      kill(plorin_, SIGKILL);
      WaitExit(plorin_, 5);
    }
    x_.Stop();
    if (!HasFailure()) std::filesystem::remove_all(dir_);  // kept for a look when failed
  }

  void StartPlorin() {
    plorin_ = Spawn(
        {PLORIN_WINDOW_BIN},
        // The X and GL drivers that SDL loads keep allocations past their unloading, where
        // no suppression can name them: leaks are looked for in the headless runs instead.
        {"DISPLAY=" + x_.name, "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
         "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
        dir_ + "/plorin.out", dir_ + "/plorin.err");
    ASSERT_GT(plorin_, 0);
    bool found = Until(30, [&] {
      std::string ids = Output("xdotool search --name '^PLORIN$' 2>/dev/null");
      if (!ids.empty()) window_ = std::stoul(ids);
      return window_ != 0 || WaitExit(plorin_, 0) != -1;
    });
    ASSERT_TRUE(found && window_ != 0) << "no window; stderr: " << ReadFile(dir_ + "/plorin.err");
    std::string geo = Output("xdotool getwindowgeometry --shell " + std::to_string(window_));
    auto field = [&](const char* key) {
      size_t at = geo.find(std::string(key) + "=");
      return at == std::string::npos ? -1 : std::atoi(geo.c_str() + at + std::strlen(key) + 1);
    };
    wx_ = field("X"), wy_ = field("Y"), ww_ = field("WIDTH"), wh_ = field("HEIGHT");
    ASSERT_GT(ww_, 0) << geo;
    // The 640 x 350 picture in a 4:3 rectangle, letterboxed in the window.
    dw_ = std::min(ww_, wh_ * 4 / 3);
    dh_ = dw_ * 3 / 4;
    dx_ = (ww_ - dw_) / 2;
    dy_ = (wh_ - dh_) / 2;
  }

  // Root-window position of the middle of a screen pixel.
  int RootX(int sx) const { return wx_ + dx_ + int((sx + 0.5) * dw_ / 640); }
  int RootY(int sy) const { return wy_ + dy_ + int((sy + 0.5) * dh_ / 350); }

  Snap Shot() {
    std::string file = dir_ + "/shot" + std::to_string(shots_++) + ".png";
    Output("import -window root PNG24:" + file + " 2>&1");
    return LoadSnap(file);
  }

  // Colour shown for a screen pixel.
  uint32_t At(const Snap& s, int sx, int sy) const {
    int x = RootX(sx), y = RootY(sy);
    if (s.width == 0 || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xFFFFFFFF;
    return s.at(x, y);
  }

  // How many screen pixels of the rectangle show the colour.
  int Count(const Snap& s, int x1, int y1, int x2, int y2, uint32_t rgb) const {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) n += At(s, x, y) == rgb;
    return n;
  }

  void Do(const std::string& xdotool) { Output("xdotool " + xdotool + " 2>&1"); }

  void MoveTo(int sx, int sy) {
    Do("mousemove " + std::to_string(RootX(sx)) + " " + std::to_string(RootY(sy)));
  }

  bool Running() { return WaitExit(plorin_, 0) == -1; }

  std::string dir_;
  VirtualDisplay x_;
  pid_t plorin_ = -1;
  unsigned long window_ = 0;
  int wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
  int dx_ = 0, dy_ = 0, dw_ = 0, dh_ = 0;
  int shots_ = 0;
};

TEST_F(WindowUnderXvfb, WindowOpensAtTheLargestFourToThreeAndShowsThePicture) {
  StartPlorin();
  // The virtual screen is 1024 x 768: the window takes all of it, no bars.
  EXPECT_EQ(ww_, 1024);
  EXPECT_EQ(wh_, 768);
  Snap s;
  bool shown = Until(20, [&] {
    s = Shot();
    return At(s, 2, 2) == Rgb::Blue;
  });
  ASSERT_TRUE(shown) << "the window shows no picture; see " << dir_;
  // Sharp: nearly every pixel of the picture shows one of the sixteen colours unmixed.
  const uint32_t ega[] = {Rgb::Black,    Rgb::Blue,         Rgb::Green,      Rgb::Cyan,
                          Rgb::Red,      Rgb::Magenta,      Rgb::Brown,      Rgb::LightGray,
                          Rgb::DarkGray, Rgb::LightBlue,    Rgb::LightGreen, Rgb::LightCyan,
                          Rgb::LightRed, Rgb::LightMagenta, Rgb::Yellow,     Rgb::White,
                          Rgb::BrightRed};
  int pure = 0, all = 0, blue = 0;
  for (int y = wy_; y < wy_ + wh_; y += 3)
    for (int x = wx_; x < wx_ + ww_; x += 3) {
      uint32_t c = s.at(x, y);
      all++;
      blue += c == Rgb::Blue;
      for (uint32_t e : ega) pure += c == e;
    }
  EXPECT_GT(pure, all * 85 / 100);
  EXPECT_LT(blue, all * 95 / 100) << "only background on the screen";
}

TEST_F(WindowUnderXvfb, ClickFillsATypedLetterShowsAndCloseAsksFirst) {
  StartPlorin();
  // Past the title screen, keeping the dimensions.
  ASSERT_TRUE(Until(20, [&] { return At(Shot(), 2, 2) == Rgb::Blue; })) << "no picture";
  MoveTo(600, 345);
  Do("key n");
  bool working = Until(10, [&] { return At(Shot(), 500, 100) == Rgb::Cyan; });
  ASSERT_TRUE(working) << "the program shows no working screen (no menu panel at (500, 100))";

  // Square (1, 1): its pixel (11, 15); interior x 2..19, y 2..16.
  MoveTo(11, 15);
  Do("click 1");
  auto filled = [&](const Snap& s) {
    return Count(s, 4, 4, 17, 14, Rgb::LightCyan) > 10 && Count(s, 4, 4, 17, 14, Rgb::Blue) > 10 &&
           Count(s, 4, 4, 17, 14, Rgb::LightGray) == 0;
  };
  EXPECT_TRUE(Until(10, [&] { return filled(Shot()); }))
      << "square (1, 1) not filled; see " << dir_;

  // Letters typed over squares: the pointer's hot spot at the interior's lower right, so
  // the pointer does not cover the 8 x 8 letter cell at origin + (4, 6).
  auto letterIn = [&](const Snap& s, int col, int row) {
    int x = col * 19 - 16 + 4, y = row * 16 - 13 + 6;
    return Count(s, x, y, x + 7, y + 7, Rgb::LightCyan);
  };
  MoveTo(5 * 19 - 16 + 12, 3 * 16 - 13 + 12);
  Do("type a");
  EXPECT_TRUE(Until(10, [&] { return letterIn(Shot(), 5, 3) >= 6; }))
      << "no letter in square (5, 3); see " << dir_;
  // On the French layout the 2 key types \xC3\xA9: it arrives as its code page 437 character.
  MoveTo(7 * 19 - 16 + 12, 3 * 16 - 13 + 12);
  ASSERT_EQ(std::system("setxkbmap fr"), 0);
  Do("key eacute");
  ASSERT_EQ(std::system("setxkbmap us"), 0);
  EXPECT_TRUE(Until(10, [&] { return letterIn(Shot(), 7, 3) >= 6; }))
      << "no \xC3\xA9 in square (7, 3); see " << dir_;
  MoveTo(630, 345);  // the pointer off the diagram, so it covers nothing there
  Snap both = Shot();
  EXPECT_TRUE(filled(both));
  EXPECT_GE(letterIn(both, 5, 3), 6);
  EXPECT_GE(letterIn(both, 7, 3), 6);
  EXPECT_EQ(letterIn(both, 5, 2), 0) << "a letter went into another square";
  EXPECT_EQ(letterIn(both, 6, 3), 0) << "a letter went into another square";

  // The close button asks; N keeps the program and its puzzle.
  ASSERT_TRUE(SendCloseRequest(x_.name, window_));
  auto asking = [&](const Snap& s) { return Count(s, 450, 240, 639, 250, Rgb::LightRed) > 20; };
  EXPECT_TRUE(Until(10, [&] { return asking(Shot()); })) << "no quit question; see " << dir_;
  Do("key n");
  EXPECT_TRUE(Until(10, [&] { return !asking(Shot()); }));
  EXPECT_TRUE(Running());
  EXPECT_TRUE(filled(Shot()));

  // The Exit command's key on the menu side, then Y: the program ends with status 0.
  Do("key n");
  EXPECT_TRUE(Until(10, [&] { return asking(Shot()); })) << "no quit question; see " << dir_;
  Do("key y");
  int status = WaitExit(plorin_, 30);
  plorin_ = -1;
  EXPECT_EQ(status, 0) << ReadFile(dir_ + "/plorin.err");
}

TEST(WindowWithoutDisplay, AbortsWithTheGraphicsMessage) {
  // SDL left to choose a driver (it would fall back to one that shows nothing), and X11 asked for.
  for (const char* driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11"}) {
    std::string dir = TempDir();
    pid_t pid =
        Spawn({PLORIN_WINDOW_BIN}, {"DISPLAY", "WAYLAND_DISPLAY", driver, "SDL_AUDIODRIVER=dummy"},
              dir + "/out", dir + "/err");
    ASSERT_GT(pid, 0);
    int status = WaitExit(pid, 30);
    if (status == -1) {
      kill(pid, SIGKILL);
      WaitExit(pid, 5);
    }
    EXPECT_NE(status, -1) << driver << ": still running without a display";
    EXPECT_NE(status, 0) << driver;
    EXPECT_NE(ReadFile(dir + "/out").find("EGA graphics not available. Aborting program."),
              std::string::npos)
        << driver << ": " << ReadFile(dir + "/out") << ReadFile(dir + "/err");
    std::filesystem::remove_all(dir);
  }
}

TEST(WindowOptions, UnknownOptionGivesUsage) {
  std::string dir = TempDir();
  pid_t pid = Spawn({PLORIN_WINDOW_BIN, "--bogus"}, {"DISPLAY"}, dir + "/out", dir + "/err");
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitExit(pid, 30), 2);
  EXPECT_NE(ReadFile(dir + "/err").find("usage: plorin"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST_F(WindowUnderXvfb, AWordTypedFastWithTheTypingDirectionAndUndoneWithCtrlZ) {
  StartPlorin();
  ASSERT_TRUE(Until(20, [&] { return At(Shot(), 2, 2) == Rgb::Blue; })) << "no picture";
  MoveTo(600, 345);
  Do("key n");
  ASSERT_TRUE(Until(10, [&] { return At(Shot(), 500, 100) == Rgb::Cyan; })) << "no working screen";
  auto letterIn = [&](const Snap& s, int col, int row) {
    int x = col * 19 - 16 + 4, y = row * 16 - 13 + 6;
    return Count(s, x, y, x + 7, y + 7, Rgb::LightCyan);
  };
  // Square (3, 2), where the arrow keys would put the pointer; F4 and the report's key.
  MoveTo(3 * 19 - 8, 2 * 16 - 1);
  Do("key F4");
  auto reported = [&](const Snap& s) { return Count(s, 450, 270, 639, 278, Rgb::BrightRed) > 20; };
  ASSERT_TRUE(Until(10, [&] { return reported(Shot()); })) << "no report; see " << dir_;
  Do("key space");
  ASSERT_TRUE(Until(10, [&] { return !reported(Shot()); }));
  // Typed ahead: xdotool sends the letters faster than the program polls.
  Do("type --delay 1 plum");
  auto word = [&](const Snap& s) {
    int n = 0;
    for (int col = 3; col <= 6; col++) n += letterIn(s, col, 2) >= 6;
    return n;
  };
  EXPECT_TRUE(Until(10, [&] { return word(Shot()) == 4; })) << "PLUM not in (3..6, 2); see " << dir_;
  Snap typed = Shot();
  EXPECT_EQ(letterIn(typed, 7, 2), 0);
  EXPECT_EQ(letterIn(typed, 3, 3), 0);
  Do("key ctrl+z");
  EXPECT_TRUE(Until(10, [&] { return word(Shot()) == 3; })) << "the M not undone; see " << dir_;
  EXPECT_EQ(letterIn(Shot(), 6, 2), 0);
  EXPECT_TRUE(Running());
}
