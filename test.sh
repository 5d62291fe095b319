#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X display.
# ZAPRA_SANITIZE=1 ./test.sh builds and tests with AddressSanitizer and UBSan in build-asan/.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/deps.sh assetgen

if [ "${ZAPRA_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  sanitize=ON
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build=build
  sanitize=OFF
fi

generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DZAPRA_SANITIZE=$sanitize -DZAPRA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600
