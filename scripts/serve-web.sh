#!/usr/bin/env bash
# Builds the web version and serves it on http://127.0.0.1:PORT/ (default 8000) for a browser
# on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
scripts/setup.sh
cmake -S . -B build -DPLORIN_WEB=ON >/dev/null
cmake --build build --target web
exec node tests/web/server.js build/web "$port"
