#!/usr/bin/env bash
# Configures and builds the browser version into BUILD_DIR/web (default build-web). Needs the
# packages of `scripts/deps.sh web`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-web}
cd "$root"
# Debian installs the optimiser's acorn as a system node module.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
emcmake cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
