#!/bin/sh
# Runs one headless script on two builds of plorin-headless and compares everything the
# runs leave: exit status, snaps, saved files, printer bytes and the sound log.
# Usage: scripts/compare_behaviour.sh BASE_BINARY NEW_BINARY [SCRIPT]
set -eu
base=$(realpath "$1")
new=$(realpath "$2")
script=$(realpath "${3:-$(dirname "$0")/long_session.txt}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in base new; do
  mkdir "$work/$side"
  cp "$script" "$work/$side/script.txt"
  bin=$base
  [ "$side" = new ] && bin=$new
  (cd "$work/$side" && "$bin" script.txt --printer printer.prn --sound-log sound.log >stdout.txt 2>stderr.txt;
   echo $? >status.txt) || true
done
files=$(cd "$work/base" && ls | grep -v '^script.txt$')
count=0
differ=0
for f in $files; do
  count=$((count + 1))
  if ! cmp -s "$work/base/$f" "$work/new/$f"; then
    echo "differs: $f"
    differ=$((differ + 1))
  fi
done
extra=$(cd "$work/new" && ls | grep -v '^script.txt$' | wc -l)
echo "$count outputs compared ($extra from the new build), $differ differ"
[ "$differ" -eq 0 ] && [ "$extra" -eq "$count" ]
