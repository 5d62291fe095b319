#!/usr/bin/env bash
# CI's ThreadSanitizer run, kept short: builds only the game and the test programs of the code
# beside the other threads (sound, network, replays) in build-tsan/, runs those tests, then the
# scripted network duel (scripts/duel-stress.sh) RUNS times (default 2). The whole suite under
# ThreadSanitizer is ZAPRA_SANITIZE=thread ./test.sh.
#   scripts/tsan-check.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
./scripts/deps.sh
. scripts/tsan-options.sh
generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
cmake -S . -B build-tsan -G "$generator" -DCMAKE_BUILD_TYPE=Release -DZAPRA_SANITIZE=thread -DZAPRA_TESTS=ON >/dev/null
cmake --build build-tsan -j "$(nproc)" --target zapra net_relay game_audio_tests game_net_tests game_replay_tests
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-noreset -screen 0 1024x768x24" \
  ctest --test-dir build-tsan -j "$(nproc)" --output-on-failure --timeout 600 -L '^game/(audio|net|replay)$'
scripts/duel-stress.sh "${1:-2}" build-tsan
