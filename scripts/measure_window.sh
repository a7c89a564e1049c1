#!/usr/bin/env bash
# Measures the window host under a virtual X server (1024 x 768, no window manager, OpenGL
# only in software, as on a machine without a GPU), one binary after the other in one run:
# exec to the title screen presented, resident memory after start-up and after a print, CPU
# and wake-ups of the untouched window on the title and the working screen, CPU while the
# pointer moves at 120 moves a second, and click to changed pixels over 200 clicks.
#
#   scripts/measure_window.sh [--quick] [--panel] [PLORIN_BINARY...]
#
# Default binary: build-release/plorin (built here when missing). Give two binaries (an
# older build first) to compare. Needs Xvfb and g++ with the X11, Xext and XTest headers
# (libx11-dev, libxext-dev, libxtst-dev) and SDL2's (libsdl2-dev). --quick: shorter idle
# times, fewer starts and clicks. --panel: the same with a 21 x 21 sheet that has a
# published source (185 clues), so that the clue panel is shown beside the picture and
# follows the pointer.
#
# Last, the start-ups of all the binaries side by side with the floor of this stack, in
# interleaved rounds (27, --quick 9): a bare SDL program that opens its window and presents
# once through X shared memory (bench/floor_sdl.cpp), the same with libX11's compose cache,
# and a bare Xlib program doing the same (bench/floor_xlib.cpp). As root the programs run as
# nobody with a home of their own, since libX11 keeps no compose cache for root. Then the
# steps of those starts, in ms from exec, medians of interleaved rounds (15, --quick 5): the
# libraries loaded, SDL's events and video started, the first present asked for and sent
# (bench/start_steps.cpp, with bench/start_steps_probe.cpp loaded ahead of SDL).
set -euo pipefail
QUICK=()
PANEL=()
while [ "${1:-}" = "--quick" ] || [ "${1:-}" = "--panel" ]; do
  if [ "$1" = "--quick" ]; then QUICK=(--quick); else PANEL=(--panel); fi
  shift
done
BINS=()
for b in "$@"; do BINS+=("$(realpath "$b")"); done
cd "$(dirname "$0")/.."
if [ ${#BINS[@]} -eq 0 ]; then
  if [ ! -x build-release/plorin ]; then
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPLORIN_TESTS=OFF -DPLORIN_BENCH=OFF >/dev/null
    cmake --build build-release -j"$(nproc)" --target plorin >/dev/null
  fi
  BINS=("$PWD/build-release/plorin")
fi

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

g++ -O2 -std=c++20 -o "$WORK/window_probe" bench/window_probe.cpp -lX11 -lXtst
g++ -O2 -std=c++20 -o "$WORK/floor_sdl" bench/floor_sdl.cpp $(pkg-config --cflags --libs sdl2)
g++ -O2 -std=c++20 -o "$WORK/floor_xlib" bench/floor_xlib.cpp -lX11 -lXext
g++ -O2 -std=c++20 -shared -fPIC -o "$WORK/start_steps_probe.so" bench/start_steps_probe.cpp \
  $(pkg-config --cflags sdl2) -ldl
g++ -O2 -std=c++20 -o "$WORK/start_steps" bench/start_steps.cpp
AS=()
mkdir -p "$WORK/home/.cache/floor"
if [ "$(id -u)" -eq 0 ]; then
  chown -R "$(id -u nobody):$(id -g nobody)" "$WORK/home"
  chmod 711 "$WORK"
  AS=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups
      env HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache")
fi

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

# With --panel the probe writes its sheet into the folder it runs in: one the runs may write.
RUNDIR="$WORK"
[ ${#PANEL[@]} -gt 0 ] && RUNDIR="$WORK/home"
for bin in "${BINS[@]}"; do
  echo "== $bin"
  (cd "$RUNDIR" && ${AS[@]+"${AS[@]}"} "$WORK/window_probe" ${QUICK[@]+"${QUICK[@]}"} ${PANEL[@]+"${PANEL[@]}"} "$bin")
done

ROUNDS=27
[ ${#QUICK[@]} -gt 0 ] && ROUNDS=9
PROGRAMS=()
for bin in "${BINS[@]}"; do PROGRAMS+=("$bin" --); done
PROGRAMS+=("$WORK/floor_sdl" -- "$WORK/floor_sdl" --compose-cache "$WORK/home/.cache/floor" --
           "$WORK/floor_xlib")
echo "== start-up beside the floor, $ROUNDS interleaved rounds"
(cd "$WORK" && ${AS[@]+"${AS[@]}"} "$WORK/window_probe" --start-up "$ROUNDS" "${PROGRAMS[@]}")

STEP_ROUNDS=15
[ ${#QUICK[@]} -gt 0 ] && STEP_ROUNDS=5
STEPPED=()
for bin in "${BINS[@]}"; do STEPPED+=("$bin" --); done
STEPPED+=("$WORK/floor_sdl" --compose-cache "$WORK/home/.cache/floor")
echo "== the steps of the start, ms from exec, $STEP_ROUNDS interleaved rounds"
(cd "$WORK/home" && ${AS[@]+"${AS[@]}"} "$WORK/start_steps" "$WORK/start_steps_probe.so" "$STEP_ROUNDS" "${STEPPED[@]}")
