#!/usr/bin/env bash
# web/check.sh FILE: checks a replay with the browser build's world under node, printing what
# `zapra --replay FILE --check` prints, with the same exit status. Builds the checker with the
# browser toolchain (scripts/deps.sh web) in ZAPRA_WEB_BUILD (default build-web) when needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${ZAPRA_WEB_BUILD:-$root/build-web}")
if [ $# -ne 1 ]; then
  echo "usage: web/check.sh REPLAY" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$root/scripts/deps.sh" web >&2
  generator=Unix\ Makefiles
  command -v ninja >/dev/null && generator=Ninja
  (cd "$root" && emcmake cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release) >/dev/null
fi
# Debian installs the optimiser's acorn as a system node module.
if ! built=$(NODE_PATH=${NODE_PATH:-/usr/share/nodejs} cmake --build "$build" --target zapra-check 2>&1); then
  echo "$built" >&2
  exit 2
fi
# The GL emulation linked with the world announces itself on standard error; the checker draws
# nothing, so those two lines are dropped and every other message passes.
set +e
{ node "$build/check/zapra-check.js" "$1" 2>&1 1>&3 | grep -v '^WARNING: using emscripten GL emulation' >&2; } 3>&1
exit "${PIPESTATUS[0]}"
