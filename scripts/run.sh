#!/usr/bin/env bash
# Set-up, release build, and the program in its window. Arguments go to plorin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPLORIN_TESTS=OFF -DPLORIN_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target plorin plorin-headless
exec build-release/plorin "$@"
