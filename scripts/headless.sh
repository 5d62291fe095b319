#!/usr/bin/env bash
# Shows the game on a machine without a display: under a virtual X server, the computer plays
# both players. A round is started from the menu with real key presses, F12 takes a screenshot
# every few seconds until the round is won (or two minutes pass), and the menu's exit item ends
# the game. The game runs in a temporary folder with its own config.ini, so the user's is not
# touched; the screenshots are kept under screenshots/ in the repository, with the round's replay
# (zapra-*.zrp, to watch again with zapra --replay FILE) beside them.
#   scripts/headless.sh [path/to/zapra]      (default: build/zapra)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != "--inside-x" ]; then
  echo "No display found (DISPLAY is not set): the computer plays a round on a virtual X server instead."
  export ZAPRA_PROGRAM=$(realpath "${1:-$root/build/zapra}")
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$0" --inside-x
fi

# From here on we are on the virtual display.
program=$ZAPRA_PROGRAM
shot_every=3   # seconds between screenshots
round_limit=120
stamp=$(date +%Y%m%d-%H%M%S)
shots="$root/screenshots/headless-$stamp"
work=$(mktemp -d /tmp/zapra-headless-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"
ln -s "$root/data" "$work/data"
ln -s "$shots" "$work/screenshots"
ln -s "$shots" "$work/replays"
cat > "$work/config.ini" <<'EOF'
scrw = 800
scrh = 600
fullscreen = 0
cpu_players = 2
cpu_skill = 2
record_replays = 1
EOF
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
log="$work/game.log"

. "$root/scripts/game-window.sh"
if ! start_game_window "$program" "$work" "$log"; then
  echo "Giving up: no game window."
  exit 1
fi

press() { xdotool key --window "$window" "$@"; }
press Return # "Bombayla Zapra!": a round with bombs
started=$SECONDS
while [ $((SECONDS - started)) -lt $round_limit ] && ! grep -q "won the round" "$log"; do
  sleep "$shot_every"
  press F12
done
sleep 1
press F12 # the winner's celebration
sleep 1
press Escape
sleep 0.5
press Down Down Down Down Down
# "Cikis" ends the game at once: its window may be gone before the key's release is sent.
press Return || true
for i in $(seq 1 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$game" 2>/dev/null; then
  echo "The game did not end through its menu; stopping it."
  kill "$game"
fi
wait "$game" 2>/dev/null || true

count=$(ls "$shots"/*.png 2>/dev/null | wc -l)
echo "$count screenshots in $shots"
ls "$shots"/*.zrp 2>/dev/null | sed 's/^/replay: /' || true
if grep -q "won the round" "$log"; then
  grep "won the round" "$log"
else
  echo "No one won within $round_limit seconds."
fi
