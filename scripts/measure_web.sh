#!/usr/bin/env bash
# The web build's figures: sizes, load to first frame, click to frame, idle CPU of the page.
#   scripts/measure_web.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DPLORIN_WEB=ON >/dev/null
cmake --build build --target web >/dev/null
exec node tests/web/measure.js --site build/web --seconds "${1:-10}"
