#!/usr/bin/env bash
# The real window under Xvfb with a real window manager (openbox): the window manager's close
# request (_NET_CLOSE_WINDOW, as its close button sends it) on the title screen ends the
# program with status 0, as Esc does there. Usage: close_on_title_screen.sh PLORIN_BINARY
set -u
bin="$1"
dir="$(mktemp -d /tmp/plorin-close-XXXXXX)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [ "${1:-1}" -eq 0 ] && rm -rf "$dir"
}
fail() {
  echo "FAIL: $*" >&2
  echo "kept for a look: $dir" >&2
  finish 1
  exit 1
}
# Waits up to $1 seconds for the command to succeed.
until_ok() {
  local end=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}
has_newline() { [ "$(wc -l <"$1")" -ge 1 ]; }

# Xvfb picks a free display and writes its number once it takes connections.
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" \
  >"$dir/xvfb.log" 2>&1 &
pids+=($!)
until_ok 15 has_newline "$dir/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$dir/display")"

openbox --sm-disable >"$dir/openbox.log" 2>&1 &
pids+=($!)
until_ok 15 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start"

SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  "$bin" >"$dir/plorin.out" 2>"$dir/plorin.err" &
plorin=$!
pids+=($plorin)

window=""
find_window() { window="$(xdotool search --name '^PLORIN$' | head -n1)"; [ -n "$window" ]; }
until_ok 30 find_window || fail "no window"
# Framed by the window manager, and the title screen's brown panels on the screen.
until_ok 15 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ="
brown() {
  import -window root "$dir/shot.png" 2>/dev/null &&
    [ "$(convert "$dir/shot.png" -fill black +opaque '#AA5500' -fill white -opaque '#AA5500' \
      -format '%[fx:mean>0.05]' info:)" = 1 ]
}
until_ok 20 brown || fail "the title screen is not shown"

wmctrl -i -c "$window" || fail "wmctrl could not ask for the close"
gone() { ! kill -0 "$plorin" 2>/dev/null; }
until_ok 10 gone || fail "the program still runs 10 s after the close request on the title screen"
wait "$plorin"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, not 0: $(cat "$dir/plorin.err")"
echo "the close request on the title screen ended the program with status 0"
finish 0
