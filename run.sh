#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game from the repository root.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/deps.sh

generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
cmake -S . -B build -G "$generator" -DCMAKE_BUILD_TYPE=Release >/dev/null
# relay.sh builds and starts the relay server through here instead (with its options).
program=${ZAPRA_PROGRAM:-zapra}
cmake --build build -j "$(nproc)" --target "$program"
[ "$program" = zapra-relay ] && exec ./build/zapra-relay "$@"

if [ -z "${DISPLAY:-}" ]; then
  exec ./scripts/headless.sh
fi
exec ./build/zapra
