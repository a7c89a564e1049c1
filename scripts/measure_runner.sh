#!/usr/bin/env bash
# The headless runner's speed and memory, two builds side by side in one run (farm-bench,
# pinned to one core, the runs taken in turn):
#  - steps a second on a long random session (the random-use test's generator, one session
#    of 1,330,000 steps that never quits before its end, seed 1), each run in a fresh copy
#    of the session's folder, in /dev/shm unless PLORIN_MEASURE_DIR names another place;
#  - steps a second on pointer moves alone (the runner's and the main loop's own cost);
#  - peak memory for a script of 60 MiB (its first key ends the program on the title screen;
#    the whole script is still read and checked).
# Usage: scripts/measure_runner.sh OLD_BINARY NEW_BINARY [RUNS]
#   e.g. scripts/measure_runner.sh /tmp/main-release/plorin-headless build-release/plorin-headless
# The generator is taken from build-release/tests/random_use_test (built if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
runs=${3:-5}
steps=${PLORIN_RANDOM_STEPS:-1330000}
# On a memory file system where there is one: the session's ~2,900 careful saves each wait
# for the disk (fsync), and the figure is to be the runner's, not the disk's.
tmp=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
work=$(mktemp -d "${PLORIN_MEASURE_DIR:-$tmp}/plorin-measure-runner-XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT

if [ ! -x build-release/tests/random_use_test ]; then
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release -j6 --target random_use_test >/dev/null
fi
PLORIN_RANDOM_WRITE="$work/session" PLORIN_RANDOM_STEPS=$steps PLORIN_RANDOM_SEED=${PLORIN_RANDOM_SEED:-1} \
  build-release/tests/random_use_test --gtest_filter='RandomUse.WritesALongSession*' >/dev/null
lines=$(wc -l <"$work/session/script.txt")
echo "long random session: $steps steps ($lines lines, $(du -h "$work/session/script.txt" | cut -f1))"

# One run: a fresh copy of the session's folder, then the runner in it.
cat >"$work/run.sh" <<'EOF'
#!/bin/sh
set -e
rm -rf "$2"
cp -r "$3" "$2"
cd "$2"
# Files that a save replaces go to a trash of the run's own, not the user's.
mkdir data
# As root, the runs are an ordinary user's: a name typed at random may point anywhere.
as=
if [ "$(id -u)" = 0 ]; then
  chmod -R a+rwX .
  as="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
XDG_DATA_HOME=$PWD/data exec $as "$1" script.txt --printer printer.prn --sound-log sound.log >/dev/null 2>&1
EOF
chmod +x "$work/run.sh"

echo
echo "== speed: A new, B old =="
farm-bench -n "$runs" --pin 0 --timeout 3600 \
  --vs "$work/run.sh $old $work/old $work/session" -- "$work/run.sh" "$new" "$work/new" "$work/session" |
  tee "$work/speed.txt"
for side in A B; do
  wall=$(awk -v s="$side" '$1 == s && $2 == "wall" {print $5}' "$work/speed.txt")
  cpu=$(awk -v s="$side" '$1 == s && $2 == "cpu" {print $5}' "$work/speed.txt")
  awk -v s="$side" -v w="$wall" -v c="$cpu" -v n="$steps" \
    'BEGIN {printf "%s: %.0f steps/s (median wall %s s, cpu %s s)\n", s, n / w, w, c}'
done

# What the runner and the main loop cost without drawing: the pointer moved over the whole
# screen (1,330,000 moves and waits of 0 to 2 ms, a fixed seed), nothing pressed.
awk 'BEGIN { srand(7); print "key n"
  for (i = 0; i < 1330000; i++)
    if (i % 3 == 0) print "move " int(rand() * 640) " " int(rand() * 350)
    else if (i % 3 == 1) print "move " int(rand() * 430) " " int(rand() * 330)
    else print "wait " int(rand() * 3)
  print "move 625 180"; print "close"; print "key y" }' >"$work/moves.txt"
moves=$(grep -c '^move' "$work/moves.txt")
echo
echo "== pointer moves ($moves steps): A new, B old =="
farm-bench -n "$runs" --pin 0 --timeout 600 \
  --vs "sh -c 'cd $work && exec $old moves.txt >/dev/null 2>&1'" -- \
  sh -c "cd $work && exec $new moves.txt >/dev/null 2>&1" | tee "$work/moves-speed.txt" | grep -E 'wall|peak|exit'
for side in A B; do
  wall=$(awk -v s="$side" '$1 == s && $2 == "wall" {print $5}' "$work/moves-speed.txt")
  awk -v s="$side" -v w="$wall" -v n="$moves" 'BEGIN {printf "%s: %.0f steps/s (median wall %s s)\n", s, n / w, w}'
done

# 60 MiB: the title screen's Esc, then lines of keys.
{
  echo "key Esc"
  (yes "key a" || true) | head -n $(((60 << 20) / 6))
} >"$work/large.txt"
echo
echo "== memory for a 60 MiB script: A new, B old =="
farm-bench -n 3 --pin 0 --timeout 600 \
  --vs "sh -c 'cd $work && exec $old large.txt >/dev/null 2>&1'" -- \
  sh -c "cd $work && exec $new large.txt >/dev/null 2>&1" | grep -E 'peak|wall|exit'
