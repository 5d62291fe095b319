#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X display.
# ZAPRA_SANITIZE=1 ./test.sh builds and tests with AddressSanitizer and UBSan in build-asan/,
# ZAPRA_SANITIZE=thread with ThreadSanitizer in build-tsan/ (extra ctest arguments, such as
# -R PATTERN, go to ctest).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/deps.sh assetgen

if [ "${ZAPRA_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  sanitize=ON
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
elif [ "${ZAPRA_SANITIZE:-0}" = "thread" ]; then
  build=build-tsan
  sanitize=thread
  . scripts/tsan-options.sh
else
  build=build
  sanitize=OFF
fi

generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
cmake -S . -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release -DZAPRA_SANITIZE=$sanitize -DZAPRA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The browser build, which a test plays in headless Chromium, when its toolchain is installed
# (scripts/deps.sh web). ZAPRA_WEB=1 (as in CI) insists on it instead of leaving the test out.
web_toolchain() { command -v emcmake && command -v chromium && command -v npm; } >/dev/null
if [ "${ZAPRA_WEB:-0}" = "1" ] && ! web_toolchain; then
  echo "test.sh: ZAPRA_WEB=1, but the browser toolchain (emcmake, chromium, npm) is missing: run scripts/deps.sh web" >&2
  exit 1
fi
if [ "$sanitize" = OFF ] && web_toolchain; then
  ./scripts/deps.sh web
  web/build.sh "$build/web-build"
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The copies of the game the tests start draw at most 60 frames a second: frames beyond it only
# burn the cores the other tests run on (CI has two).
export ZAPRA_MAX_FPS=${ZAPRA_MAX_FPS:-60}
# Three tests a core: most of a test's time is the game playing in real time, not the processor.
xvfb-run -a -s "-noreset -screen 0 1024x768x24" \
  ctest --test-dir "$build" -j "$(($(nproc) * 3))" --output-on-failure --timeout 600 "$@"
