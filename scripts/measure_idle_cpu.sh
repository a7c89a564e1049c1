#!/usr/bin/env bash
# Measures the window host under a virtual X server: the CPU that plorin takes while it
# shows the working screen with the pointer over the diagram and nobody touches it, and the
# time from a mouse press (held) and from a click on a square to the filled square on the
# screen.
#
#   scripts/measure_idle_cpu.sh [PLORIN_BINARY] [SECONDS]
#
# Default binary: build-release/plorin (built here when missing). Needs Xvfb, xdotool and
# g++ with the X11 headers (libx11-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build-release/plorin}
SECONDS_IDLE=${2:-10}
if [ ! -x "$BIN" ]; then
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPLORIN_TESTS=OFF -DPLORIN_BENCH=OFF >/dev/null
  cmake --build build-release -j"$(nproc)" --target plorin >/dev/null
  BIN=build-release/plorin
fi

WORK=$(mktemp -d)
XVFB_PID=""
PLORIN_PID=""
cleanup() {
  [ -n "$PLORIN_PID" ] && kill -9 "$PLORIN_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# A free display, ready when Xvfb writes its number.
for n in $(seq 91 139); do
  [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
  exec 3> "$WORK/displayfd"
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp -noreset -displayfd 3 2>"$WORK/xvfb.err" &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
  if [ -s "$WORK/displayfd" ]; then export DISPLAY=:$n; break; fi
  kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
done
[ -n "$XVFB_PID" ] || { echo "Xvfb could not be started" >&2; exit 1; }

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=x11 "$BIN" >"$WORK/out" 2>"$WORK/err" &
PLORIN_PID=$!
for _ in $(seq 100); do xdotool search --name '^PLORIN$' >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
xdotool mousemove 600 700 key n   # past the title screen, dimensions kept
sleep 1
xdotool mousemove 300 300         # over the diagram
sleep 2

# CPU of all of plorin's threads over the idle time.
TICKS=$(getconf CLK_TCK)
cpu() {
  if [ ! -r /proc/"$PLORIN_PID"/stat ]; then
    echo "plorin ended early:" >&2
    cat "$WORK/out" "$WORK/err" >&2
    exit 1
  fi
  awk '{print $14 + $15}' /proc/"$PLORIN_PID"/stat
}
A=$(cpu)
sleep "$SECONDS_IDLE"
B=$(cpu)
echo "idle CPU: $(awk -v a="$A" -v b="$B" -v t="$TICKS" -v s="$SECONDS_IDLE" 'BEGIN { printf "%.2f", (b - a) * 100 / (t * s) }')% of one core over ${SECONDS_IDLE} s"

# Click latency: press the button over a square (held, or let go at once), then read its
# pixel until it is no longer light gray.
cat > "$WORK/latency.cpp" <<'EOF'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
int main() {
  Display* d = XOpenDisplay(nullptr);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!d || !xtst) return 1;
  auto motion = (int (*)(Display*, int, int, int, unsigned long))dlsym(xtst, "XTestFakeMotionEvent");
  auto button = (int (*)(Display*, unsigned, int, unsigned long))dlsym(xtst, "XTestFakeButtonEvent");
  Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  // The whole screen is the window: 640 x 350 stretched to 4:3.
  int w = std::min(a.width, a.height * 4 / 3), h = w * 3 / 4, ox = (a.width - w) / 2, oy = (a.height - h) / 2;
  auto X = [&](int sx) { return ox + int((sx + 0.5) * w / 640); };
  auto Y = [&](int sy) { return oy + int((sy + 0.5) * h / 350); };
  // Held: the button stays down until the square shows filled (a lone press reaches the
  // program after the mouse driver's chord window). Clicked: pressed and let go at once.
  for (bool held : {true, false}) {
    std::vector<double> ms;
    for (int col = 3; col <= 20; col++) {
      int row = held ? 1 : 3;
      int px = X(col * 19 - 14), py = Y(row * 16 - 12);  // top left of the interior, clear of the pointer
      motion(d, 0, X(col * 19 - 2), Y(row * 16 - 2), 0);
      XSync(d, False);
      usleep(100000);
      auto t0 = std::chrono::steady_clock::now();
      button(d, 1, True, 0);
      if (!held) button(d, 1, False, 0);
      XSync(d, False);
      double took = -1;
      while (true) {
        XImage* img = XGetImage(d, root, px, py, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = XGetPixel(img, 0, 0);
        XDestroyImage(img);
        double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if ((p & 0xFFFFFF) != 0xAAAAAA) { took = t; break; }
        if (t > 2000) break;
      }
      if (held) button(d, 1, False, 0);
      XSync(d, False);
      usleep(100000);
      if (took >= 0) ms.push_back(took);
    }
    if (ms.empty()) { std::puts("click latency: no square filled"); return 1; }
    std::sort(ms.begin(), ms.end());
    std::printf("%s to screen: median %.1f ms, max %.1f ms over %zu clicks\n",
                held ? "press (held) " : "click        ", ms[ms.size() / 2], ms.back(), ms.size());
  }
  return 0;
}
EOF
g++ -O2 -o "$WORK/latency" "$WORK/latency.cpp" -lX11
"$WORK/latency"
