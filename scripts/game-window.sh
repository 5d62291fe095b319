# Sourced by the scripts that drive the game on a virtual display (soak.sh, headless.sh).

# start_game_window PROGRAM FOLDER LOG: starts PROGRAM in FOLDER, its output into LOG, and waits
# up to 30 s for its window (captioned "FPS: n" once it draws). A game that does not get its
# window (an X server without -noreset drops connections while it resets) is tried three times.
# Sets game (the process id) and window (the X window id, focused); returns 1 when no window came.
start_game_window() {
  local program=$1 folder=$2 log=$3 attempt i
  window=""
  for attempt in 1 2 3; do
    (cd "$folder" && exec "$program") >"$log" 2>&1 &
    game=$!
    for i in $(seq 1 150); do
      window=$(xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 0.2
    done
    if [ -n "$window" ]; then
      xdotool windowfocus --sync "$window" 2>/dev/null || true
      return 0
    fi
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    echo "The game opened no window (attempt $attempt); its output:" >&2
    cat "$log" >&2
  done
  return 1
}
