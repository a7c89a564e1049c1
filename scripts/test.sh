#!/usr/bin/env bash
# Set-up, the test build (warnings, AddressSanitizer, UndefinedBehaviorSanitizer), all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPLORIN_SANITIZE=ON -DPLORIN_WEB=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 600 || status=1
# The puzzle file reader under libFuzzer for a bounded time.
if [ -x tests/fuzz/run.sh ]; then
  tests/fuzz/run.sh || status=1
fi
exit $status
