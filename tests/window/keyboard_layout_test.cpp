// The real window under a virtual X server set to the French (AZERTY) layout: the menu's
// command keys go by the letters on the keys. The key labelled M prints the puzzle, once;
// the comma key, where the US keyboard has its M, prints nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts a program, its standard output to a pipe (read end in *out) or to a file, and its
// standard error to a file.
pid_t Launch(const std::vector<std::string>& argv, const std::string& err, int* out,
             const std::string& outFile = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int fds[2] = {-1, -1};
  if (out && pipe(fds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    close(fds[1]);
    *out = fds[0];
  }
  return pid;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool Within(std::chrono::seconds limit, const std::function<bool()>& done) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(100ms))
    if (done()) return true;
  return done();
}

class FrenchKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/plorin-azerty-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir_ = tmpl;
    // The server picks a free display and writes its number; it keeps its keyboard layout
    // only with -noreset (it resets whenever its last client leaves).
    int fd = -1;
    xvfb_ = Launch(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        dir_ + "/xvfb.err", &fd);
    ASSERT_GT(xvfb_, 0);
    std::string number;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') number += c;
    close(fd);
    ASSERT_FALSE(number.empty()) << ReadFile(dir_ + "/xvfb.err");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);  // for setxkbmap, xdotool and import
    ASSERT_EQ(std::system(("setxkbmap -display " + display_ + " fr").c_str()), 0);
  }

  void TearDown() override {
    Stop(plorin_);
    Stop(xvfb_);
    if (!HasFailure()) std::filesystem::remove_all(dir_);  // kept for a look when failed
  }

  void StartPlorin(const std::vector<std::string>& options) {
    // The X and GL drivers keep allocations past their unloading: no leak check here.
    std::vector<std::string> argv = {"env",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "DISPLAY=" + display_,
                                     "SDL_VIDEODRIVER=x11",
                                     "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1",
                                     PLORIN_WINDOW_BIN};
    argv.insert(argv.end(), options.begin(), options.end());
    plorin_ = Launch(argv, dir_ + "/plorin.err", nullptr, dir_ + "/plorin.out");
    ASSERT_GT(plorin_, 0);
    std::string id = Capture("timeout 30 xdotool search --sync --name '^PLORIN$' 2>/dev/null");
    ASSERT_FALSE(id.empty()) << "no window; stderr: " << ReadFile(dir_ + "/plorin.err");
    std::string geometry = Capture("xdotool getwindowgeometry --shell " + id);
    auto field = [&](const std::string& key) {
      size_t at = geometry.find(key + "=");
      return at == std::string::npos ? 0 : std::stoi(geometry.substr(at + key.size() + 1));
    };
    // The 640 x 350 picture fills a 4:3 rectangle in the middle of the window.
    int w = field("WIDTH"), h = field("HEIGHT");
    pw_ = std::min(w, h * 4 / 3);
    ph_ = pw_ * 3 / 4;
    px_ = field("X") + (w - pw_) / 2;
    py_ = field("Y") + (h - ph_) / 2;
    ASSERT_GT(pw_, 0) << geometry;
  }

  void Xdotool(const std::string& command) { Capture("xdotool " + command + " 2>&1"); }

  // How many pixels of the screen rectangle show the colour now.
  int Count(int x1, int y1, int x2, int y2, uint32_t rgb) {
    std::string file = dir_ + "/shot.png";
    Capture("import -window root PNG24:" + file + " 2>&1");
    Snap s = LoadSnap(file);
    int n = 0;
    for (int sy = y1; sy <= y2; sy++)
      for (int sx = x1; sx <= x2; sx++) {
        int x = px_ + (2 * sx + 1) * pw_ / 1280, y = py_ + (2 * sy + 1) * ph_ / 700;
        n += x < s.width && y < s.height && s.at(x, y) == rgb;
      }
    return n;
  }

  // The Exit command's question, in light red on the prompt line.
  bool Asking() { return Count(450, 240, 639, 250, Rgb::LightRed) > 20; }

  std::string dir_, display_;
  pid_t xvfb_ = -1, plorin_ = -1;
  int px_ = 0, py_ = 0, pw_ = 0, ph_ = 0;
};

TEST_F(FrenchKeyboard, TheKeyLabelledMPrintsAndTheCommaKeyDoesNot) {
  StartPlorin({"--printer", dir_ + "/printer.raw"});
  ASSERT_TRUE(Within(20s, [&] { return Count(2, 2, 2, 2, Rgb::Blue) == 1; })) << "no picture";
  // The pointer into the window (the keyboard follows it: no window manager here), right of
  // the menu panel, where the letter keys choose commands.
  Xdotool("mousemove " + std::to_string(px_ + pw_ - 8) + " " + std::to_string(py_ + ph_ / 2));
  Xdotool("key n");  // past the title screen, keeping the dimensions
  ASSERT_TRUE(Within(10s, [&] { return Count(500, 100, 500, 100, Rgb::Cyan) == 1; }))
      << "no menu panel";

  // The comma key: on the US keyboard's M place. The main loop drops a second key that waits
  // at the end of its pass, so the keys are given one at a time.
  Xdotool("key comma");
  std::this_thread::sleep_for(300ms);
  // The key labelled N asks the Exit question (and the comma, had it printed, has by then).
  Xdotool("key n");
  ASSERT_TRUE(Within(10s, [&] { return Asking(); })) << "no quit question; see " << dir_;
  Xdotool("key n");
  ASSERT_TRUE(Within(10s, [&] { return !Asking(); }));
  EXPECT_EQ(ReadFile(dir_ + "/printer.raw"), "") << "the comma key printed";

  // The key labelled M prints the puzzle, as the M key does in the headless runner.
  HeadlessRun us =
      RunHeadless("key n\nmove 600 300\nkey m\nclose\nkey y\n", {"--printer", "printer.raw"});
  std::string printout = ReadFile(us.path("printer.raw"));
  ASSERT_GT(printout.size(), 1000u) << us.err;
  std::string before = ReadFile(dir_ + "/printer.raw");
  Xdotool("key m");
  EXPECT_TRUE(Within(10s, [&] {
    return ReadFile(dir_ + "/printer.raw").size() >= before.size() + printout.size();
  })) << "the key labelled M printed nothing";
  EXPECT_TRUE(ReadFile(dir_ + "/printer.raw") == before + printout)
      << "not one printout of the puzzle";
}

}  // namespace
