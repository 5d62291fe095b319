#!/usr/bin/env bash
# CI: the desktop and browser builds play every replay to the same end. Each shipped replay, a
# computer round on every map in every mode and RANDOM replays (default 40) of TICKS ticks
# (default 6000) of random input, recorded by the game's recorder, are checked by the desktop's
# `zapra --replay FILE --check` and by web/check.sh under node; output and exit status must be
# the same. Uses the desktop build in BUILD (default build) and the browser build in
# ZAPRA_WEB_BUILD (default BUILD/web-build, which `ZAPRA_WEB=1 ./test.sh` made: only the checker
# is built here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(realpath -m "${BUILD:-build}")
random=${RANDOM_REPLAYS:-40}
ticks=${TICKS:-6000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zapra replay_maker >/dev/null
"$build/tests/replay_maker" "$work/replays" data "$random" "$ticks"
cp fuzz/seeds/replay/*.zrp "$work/replays/"
export ZAPRA_WEB_BUILD=${ZAPRA_WEB_BUILD:-$build/web-build}

checked=0
failed=0
for replay in "$work"/replays/*.zrp; do
  set +e
  "$build/zapra" --replay "$replay" --check >"$work/desktop" 2>&1
  desktop_status=$?
  web/check.sh "$replay" >"$work/browser" 2>&1
  browser_status=$?
  set -e
  checked=$((checked + 1))
  if [ "$desktop_status" != "$browser_status" ] || ! cmp -s "$work/desktop" "$work/browser"; then
    failed=$((failed + 1))
    echo "cross-check: $(basename "$replay") differs (desktop exit $desktop_status, browser exit $browser_status)" >&2
    diff "$work/desktop" "$work/browser" >&2 || true
  fi
done
echo "cross-check: $checked replays, $failed played differently in the browser build"
[ "$failed" = 0 ]
