#!/bin/sh
# Runs one headless script on two builds of plorin-headless and compares everything the
# runs leave: exit status, snaps, saved files, printer bytes and the sound log.
# Usage: scripts/compare_behaviour.sh BASE_BINARY NEW_BINARY [SCRIPT [FOLDER]]
#   FOLDER: files the script works on, copied into each run's folder first (a long random
#   session written by PLORIN_RANDOM_WRITE=DIR is such a folder with its script.txt).
#   SNAP_EVERY=N in the environment adds a snap after every N lines of the script.
# Files a save replaces go to a trash of each run's own, which is not compared (it holds
# the runs' own paths and times).
set -eu
base=$(realpath "$1")
new=$(realpath "$2")
script=$(realpath "${3:-$(dirname "$0")/long_session.txt}")
folder=${4:+$(realpath "$4")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v every="${SNAP_EVERY:-0}" '{ print } every > 0 && NR % every == 0 { printf "snap every-%08d.png\n", NR }' \
  "$script" >"$work/script.txt"
for side in base new; do
  if [ -n "$folder" ]; then cp -r "$folder" "$work/$side"; else mkdir "$work/$side"; fi
  cp "$work/script.txt" "$work/$side/script.txt"
  bin=$base
  [ "$side" = new ] && bin=$new
  (cd "$work/$side" && XDG_DATA_HOME="$work/$side-data" "$bin" script.txt --printer printer.prn \
     --sound-log sound.log >stdout.txt 2>stderr.txt;
   echo $? >status.txt) || true
  # Messages name the run's folder: the same name in both.
  sed -i "s#$work/$side#RUN#g" "$work/$side/stderr.txt"
done
count=0
differ=0
# Every name the base run left, also names with spaces or other odd characters.
for path in "$work/base"/* "$work/base"/.[!.]*; do
  [ -e "$path" ] || continue
  f=${path##*/}
  [ "$f" = script.txt ] && continue
  count=$((count + 1))
  if ! cmp -s "$work/base/$f" "$work/new/$f"; then
    echo "differs: $f"
    differ=$((differ + 1))
  fi
done
extra=0
for path in "$work/new"/* "$work/new"/.[!.]*; do
  [ -e "$path" ] && [ "${path##*/}" != script.txt ] && extra=$((extra + 1))
done
echo "$count outputs compared ($extra from the new build), $differ differ"
[ "$differ" -eq 0 ] && [ "$extra" -eq "$count" ]
