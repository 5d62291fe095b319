#!/usr/bin/env bash
# Shows the game on a machine without a display: runs it under a virtual X server for a few
# seconds, saves a screenshot, and closes it the way a window manager would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "No display found (DISPLAY is not set): running the game under a virtual X server instead."
shots="$root/screenshots"
mkdir -p "$shots"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -u
  ./build/zapra & game=$!
  for i in $(seq 1 50); do
    window=$(xdotool search --name "." 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  sleep 3
  shot="'"$shots"'/headless-$(date +%Y%m%d-%H%M%S).png"
  import -window root "$shot" && echo "Screenshot: $shot"
  kill -TERM $game 2>/dev/null
  wait $game
'
