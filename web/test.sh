#!/usr/bin/env bash
# Builds the browser version into WEB_BUILD (default build-web) and plays it in the system's
# headless Chromium beside the desktop build DESKTOP_ZAPRA (default build/zapra), which it
# starts on the current X display, and in an online room with it through its relay. Installs what
# is missing through `scripts/deps.sh web`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web_build=$(realpath -m "${1:-$root/build-web}")
desktop=$(realpath -m "${2:-$root/build/zapra}")
"$root/scripts/deps.sh" web
"$root/web/build.sh" "$web_build" >/dev/null
cd "$root/web"
exec node test.mjs "$web_build/web" "$desktop" "$web_build/test-screenshots"
