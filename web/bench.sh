#!/usr/bin/env bash
# The browser build's load time and frame rate in headless Chromium beside the desktop build's
# (not a test: the figures depend on the machine and its load).
#   web/bench.sh [RUNS]     median of RUNS runs (default 3)
# Builds both (build-web/, build/) and measures on a private virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/deps.sh web
if [ ! -f build/CMakeCache.txt ]; then
  generator=Unix\ Makefiles
  command -v ninja >/dev/null && generator=Ninja
  cmake -S . -B build -G "$generator" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --target zapra >/dev/null
web/build.sh build-web >/dev/null
xvfb-run -a -s "-noreset -screen 0 1024x768x24" node web/bench.mjs build-web/web build/zapra "${1:-3}"
