#!/usr/bin/env bash
# Builds the puzzle file reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) from the reader's own sources and runs it for a bounded time,
# seeded with the hand-made puzzle files. Fails on a crash, a sanitizer report or a broken
# invariant. FUZZ_SECONDS sets the time (60 by default); FUZZ_DIR the work folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
work="${FUZZ_DIR:-$(mktemp -d)}"
mkdir -p "$work/corpus"
cxx="$(command -v clang++-14 || command -v clang++)"

"$cxx" -std=c++20 -g -O1 -Wall -Wextra -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$root/src" \
  "$root/tests/fuzz/puzzle_reader_fuzz.cpp" \
  "$root/src/puzzle/puzzle_format.cpp" \
  "$root/src/dialogs/whole_number.cpp" \
  -o "$work/puzzle_reader_fuzz"

cp "$root"/tests/fixtures/*.plo "$work/corpus/"
cd "$work"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./puzzle_reader_fuzz -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -dict="$root/tests/fuzz/puzzle_reader.dict" \
  -print_final_stats=1 corpus
