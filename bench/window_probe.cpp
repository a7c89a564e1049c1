// Measures the window host from outside, on the X display in DISPLAY with no window manager
// (the window then fills a 4:3 screen): exec to the title screen presented, resident memory,
// CPU and wake-ups of an untouched window, CPU while the pointer moves continuously, and the
// time from a click to the changed square on the screen.
//
//   window_probe [--quick] PLORIN_BINARY
//   window_probe --start-up ROUNDS PROGRAM [ARG...] [-- PROGRAM [ARG...]]...
//
// The second form times only exec to the first picture presented, for several programs in
// one run: each round starts each program once, in turn, so that all of them meet the same
// state of the machine; it prints the median, least and most of each.
//
// Built and run by scripts/measure_window.sh; prints one line per figure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_list.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void Sleep(double ms) { std::this_thread::sleep_for(std::chrono::microseconds(int64_t(ms * 1000))); }

Display* D;
Window Root;
int W, H;

pid_t Start(const char* bin, const std::vector<std::string>& args = {}) {
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    freopen("/dev/null", "w", stdout);
    std::vector<char*> argv{const_cast<char*>(bin)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin, argv.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::vector<uint32_t> Grab() {
  std::vector<uint32_t> px(size_t(W) * H);
  XImage* img = XGetImage(D, Root, 0, 0, unsigned(W), unsigned(H), AllPlanes, ZPixmap);
  if (!img) return {};
  for (int y = 0; y < H; y++)
    std::memcpy(&px[size_t(y) * W], img->data + ptrdiff_t(y) * img->bytes_per_line, size_t(W) * 4);
  XDestroyImage(img);
  for (uint32_t& p : px) p &= 0xFFFFFF;
  return px;
}

uint32_t Pixel(int x, int y) {
  XImage* img = XGetImage(D, Root, x, y, 1, 1, AllPlanes, ZPixmap);
  uint32_t p = uint32_t(XGetPixel(img, 0, 0)) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

// Where the picture is: the whole 4:3 screen, or with the clue panel (--panel) the left of
// the window found on the screen. The middle of a screen pixel.
int OX = 0, OY = 0, PW = 0, PH = 0;
int X(int sx) { return OX + int((sx + 0.5) * PW / 640); }
int Y(int sy) { return OY + int((sy + 0.5) * PH / 350); }

// The largest window shown on the screen, and the picture in it beside the panel.
void FindPictureBesidePanel() {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  int best = 0;
  if (!XQueryTree(D, Root, &root, &parent, &children, &n)) return;
  for (unsigned i = 0; i < n; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(D, children[i], &a) || a.map_state != IsViewable || a.width * a.height <= best) continue;
    best = a.width * a.height;
    PW = std::min(a.width * 3 / 4, a.height * 4 / 3);
    PH = PW * 3 / 4;
    OX = a.x + std::max(0, (a.width - PW - PW / 3) / 2);
    OY = a.y + (a.height - PH) / 2;
  }
  if (children) XFree(children);
}

// A 21 x 21 sheet numbered as a crossword is, saved with a published source of 185 clues of
// our own words, in the working folder, for a run with the clue panel shown.
void WritePanelFiles() {
  auto open = [](int c, int r) { return c >= 1 && r >= 1 && c <= 21 && r <= 21 && (c + 2 * r) % 5 != 0; };
  std::ofstream sheet("PANEL", std::ios::binary);
  std::string acrossList, downList;  // the published section's clue lists, JSON
  sheet << "PLORIN\r\n21 21  0\r\n";
  int numbers[22][22] = {}, next = 1;
  for (int r = 1; r <= 21; r++)
    for (int c = 1; c <= 21; c++) {
      if (!open(c, r)) continue;
      const bool across = !open(c - 1, r) && open(c + 1, r), down = !open(c, r - 1) && open(c, r + 1);
      if (!across && !down) continue;
      numbers[c][r] = next;
      const std::string clue = "{\"number\":" + std::to_string(next) +
                               ",\"text\":\"A clue of several words for the word that starts at number " +
                               std::to_string(next) + "\"}";
      if (across) acrossList += (acrossList.empty() ? "" : ",") + clue;
      if (down) downList += (downList.empty() ? "" : ",") + clue;
      next++;
    }
  for (int c = 1; c <= 21; c++)
    for (int r = 1; r <= 21; r++) sheet << (open(c, r) ? 32 : 64) << " " << std::min(numbers[c][r], 255) << " ";
  // Saved with its published source, as a sheet saved after opening the puzzle is.
  sheet << "\r\nPUBLISHED PUZZLE\r\n{\"format\":\"ipuz\",\"origin\":\"BIG.IPUZ\",\"title\":\"A Big One\","
           "\"author\":\"Ann Example\",\"notes\":\"Every fifth diagonal is black.\",\"width\":21,\"height\":21,"
           "\"across\":[" << acrossList << "],\"down\":[" << downList << "]}\r\n";
}

void Motion(int x, int y) {
  XTestFakeMotionEvent(D, 0, x, y, 0);
  XSync(D, False);
}
void Button(unsigned b, bool down) {
  XTestFakeButtonEvent(D, b, down, 0);
  XSync(D, False);
}
void Key(const char* name) {
  KeyCode k = XKeysymToKeycode(D, XStringToKeysym(name));
  XTestFakeKeyEvent(D, k, True, 0);
  XTestFakeKeyEvent(D, k, False, 0);
  XSync(D, False);
}

// CPU time of all the process's threads, ns, and each thread's context switches.
double CpuNs(pid_t pid) {
  double ns = 0;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream f(dir + "/" + e->d_name + "/schedstat");
      double run = 0;
      if (f >> run) ns += run;
    }
    closedir(d);
  }
  return ns;
}

std::map<std::string, long> Switches(pid_t pid) {
  std::map<std::string, long> out;
  std::string dir = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::string task = dir + "/" + e->d_name;
      std::string name;
      std::getline(std::ifstream(task + "/comm") >> std::ws, name);
      // The threads of a pool (llvmpipe-0, llvmpipe-1, ...) count as one name.
      size_t dash = name.find_last_of('-');
      if (dash != std::string::npos && dash + 1 < name.size() &&
          name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
        name = name.substr(0, dash) + "-*";
      std::ifstream st(task + "/status");
      std::string line;
      long n = 0;
      while (std::getline(st, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
          n += std::atol(line.c_str() + line.find(':') + 1);
      out[name] += n;
    }
    closedir(d);
  }
  return out;
}

long RssKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

bool WaitFor(double seconds, const std::vector<uint32_t>& ref, Clock::time_point t0, double* ms) {
  while (Ms(t0, Clock::now()) < seconds * 1000) {
    if (Grab() == ref) {
      *ms = Ms(t0, Clock::now());
      return true;
    }
    Sleep(1);
  }
  return false;
}

// CPU share of one core and wake-ups per second while f runs for the time.
void Measure(const char* what, pid_t pid, double seconds, void (*f)(double)) {
  auto s0 = Switches(pid);
  double c0 = CpuNs(pid);
  auto t0 = Clock::now();
  f(seconds);
  double wall = Ms(t0, Clock::now());
  double c1 = CpuNs(pid);
  auto s1 = Switches(pid);
  std::printf("%-34s %6.2f%% of one core; wake-ups/s:", what, (c1 - c0) / 1e4 / wall);
  for (auto& [name, n] : s1) {
    long before = s0.count(name) ? s0[name] : 0;
    std::printf(" %s %.0f", name.c_str(), (n - before) * 1000.0 / wall);
  }
  std::printf("\n");
  std::fflush(stdout);
}

void Idle(double seconds) { Sleep(seconds * 1000); }

// Back and forth between 0 and 1 in n steps each way.
double Triangle(int i, int n) {
  int phase = i % (2 * n);
  return phase < n ? phase / double(n - 1) : (2 * n - 1 - phase) / double(n - 1);
}

// 120 moves a second, over the whole picture: across in two seconds, down in a little less.
void Sweep(double seconds) {
  auto t0 = Clock::now();
  for (int i = 0;; i++) {
    auto due = t0 + std::chrono::microseconds(int64_t(i) * 1000000 / 120);
    if (Ms(t0, due) > seconds * 1000) break;
    std::this_thread::sleep_until(due);
    Motion(int(Triangle(i, 240) * (W - 1)), int(Triangle(i, 170) * (H - 1)));
  }
}

// The screen a program settles on, then, round by round, the time from exec until the
// screen is that again.
int StartUpRounds(int rounds, const std::vector<std::vector<std::string>>& programs) {
  std::vector<std::vector<uint32_t>> settled;
  for (const std::vector<std::string>& p : programs) {
    pid_t pid = Start(p[0].c_str(), {p.begin() + 1, p.end()});
    Sleep(2500);
    settled.push_back(Grab());
    Stop(pid);
    Sleep(300);
  }
  std::vector<std::vector<double>> ms(programs.size());
  for (int round = 0; round < rounds; round++)
    for (size_t i = 0; i < programs.size(); i++) {
      Sleep(300);
      XSync(D, False);
      auto t0 = Clock::now();
      pid_t pid = Start(programs[i][0].c_str(), {programs[i].begin() + 1, programs[i].end()});
      double t;
      if (WaitFor(10, settled[i], t0, &t)) ms[i].push_back(t);
      Stop(pid);
    }
  for (size_t i = 0; i < programs.size(); i++) {
    std::string name;
    for (const std::string& a : programs[i]) name += (name.empty() ? "" : " ") + a;
    std::sort(ms[i].begin(), ms[i].end());
    if (ms[i].empty()) {
      std::printf("%s: never shown\n", name.c_str());
      continue;
    }
    std::printf("exec to first picture presented: median %.1f ms, min %.1f, max %.1f over %zu: %s\n",
                ms[i][ms[i].size() / 2], ms[i].front(), ms[i].back(), ms[i].size(), name.c_str());
  }
  return 0;
}

// The display in DISPLAY, its root window and size; false where there is none.
bool OpenDisplay() {
  D = XOpenDisplay(nullptr);
  if (!D) return false;
  Root = DefaultRootWindow(D);
  XWindowAttributes a;
  XGetWindowAttributes(D, Root, &a);
  W = a.width;
  H = a.height;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], "--start-up") == 0) {
    const std::vector<std::vector<std::string>> programs = ProgramList(argc, argv, 3);
    if (!OpenDisplay()) return 1;
    Motion(W - 1, H - 1);
    return StartUpRounds(std::atoi(argv[2]), programs);
  }
  bool quick = false, panel = false;
  for (int i = 1; i + 1 < argc; i++) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    panel = panel || std::strcmp(argv[i], "--panel") == 0;
  }
  const char* bin = argv[argc - 1];
  if (argc < 2) {
    std::fputs("usage: window_probe [--quick] [--panel] PLORIN_BINARY\n", stderr);
    return 2;
  }
  if (!OpenDisplay()) return 1;
  PW = W;
  PH = H;
  std::vector<std::string> with;  // the sheet with the clue panel, with --panel
  if (panel) {
    WritePanelFiles();
    with = {"PANEL"};
  }
  const double idle = quick ? 5 : 10;
  const int starts = quick ? 5 : 11;
  const int clicks = quick ? 60 : 200;
  Motion(W - 1, H - 1);

  // Start-up: the settled title screen first, then the time until each new start shows it.
  pid_t pid = Start(bin, with);
  Sleep(2500);
  std::vector<uint32_t> title = Grab();
  Stop(pid);
  std::vector<double> ms;
  for (int i = 0; i < starts; i++) {
    Sleep(300);
    XSync(D, False);
    auto t0 = Clock::now();
    pid = Start(bin, with);
    double t;
    if (WaitFor(10, title, t0, &t)) ms.push_back(t);
    Stop(pid);
  }
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) {
    std::puts("exec to title screen: never shown");
    return 1;
  }
  std::printf("%-34s median %.0f ms, min %.0f, max %.0f over %zu starts\n",
              "exec to title screen presented:", ms[ms.size() / 2], ms.front(), ms.back(),
              ms.size());

  std::string pdf = "/tmp/window-probe-" + std::to_string(getpid()) + ".pdf";
  std::vector<std::string> printing = with;
  printing.insert(printing.begin(), {"--printer", pdf});
  pid = Start(bin, printing);
  double t;
  if (!WaitFor(10, title, Clock::now(), &t)) {
    std::puts("no title screen");
    Stop(pid);
    return 1;
  }
  Sleep(1000);
  std::printf("%-34s %.1f MB\n", "resident memory after start-up:", RssKb(pid) / 1024.0);
  Measure("untouched, title screen:", pid, idle, Idle);

  Key("n");  // past the title screen, dimensions kept
  Sleep(1000);
  if (panel) FindPictureBesidePanel();  // the window has grown by the panel with the sheet
  Motion(X(300), Y(200));
  Sleep(1500);
  Measure("untouched, working screen:", pid, idle, Idle);
  Measure("pointer moving, 120 moves/s:", pid, idle, Sweep);

  // Clicks on the squares of row 1, each one a fill or a clear: from the press to the
  // first change of the square's pixel on the screen.
  std::vector<double> lat;
  int lost = 0;
  for (int i = 0; i < clicks; i++) {
    int col = 3 + i % 18;
    int px = X(col * 19 - 14), py = Y(4);
    Motion(X(col * 19 - 2), Y(14));
    Sleep(30);
    uint32_t before = Pixel(px, py);
    auto t0 = Clock::now();
    Button(1, true);
    bool changed = false;
    while (Ms(t0, Clock::now()) < 1000) {
      if (Pixel(px, py) != before) {
        changed = true;
        break;
      }
    }
    double took = Ms(t0, Clock::now());
    Sleep(std::max(0.0, 20 - took));
    Button(1, false);
    Sleep(40);
    if (changed)
      lat.push_back(took);
    else
      lost++;
  }
  std::sort(lat.begin(), lat.end());
  if (!lat.empty())
    std::printf("%-34s median %.1f ms, max %.1f ms over %zu clicks (%d unseen)\n",
                "click to changed pixels:", lat[lat.size() / 2], lat.back(), lat.size(), lost);

  // A printout, from the menu side, to a PDF file.
  Motion(X(600), Y(340));
  Sleep(500);
  Key("m");
  Sleep(3000);
  std::printf("%-34s %.1f MB%s\n", "resident memory after a print:", RssKb(pid) / 1024.0,
              access(pdf.c_str(), F_OK) == 0 ? "" : " (no printout made)");
  unlink(pdf.c_str());
  Stop(pid);
  return 0;
}
