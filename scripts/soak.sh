#!/usr/bin/env bash
# Soak: the sanitizer build of the game plays itself, computer against computer at skill 3, for
# MINUTES (default 30). Rounds are started one after another from the main menu with real key
# presses, bombs and rockets in turn. Every 30 s F12 proves the game still draws and answers
# keys, and its memory (VmRSS) and frame rate are sampled. At the end the game leaves through
# the menu's "Cikis".
#   scripts/soak.sh [MINUTES]
# Fails on a sanitizer report, a crash, a hang (no screenshot within 20 s of F12, no exit through
# the menu, a round not won within 5 minutes of play), or memory that keeps growing after the
# first round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-30}

if [ "${2:-}" != "--inside-x" ]; then
  cd "$root"
  ./scripts/deps.sh
  generator=Unix\ Makefiles
  command -v ninja >/dev/null && generator=Ninja
  cmake -S . -B build-asan -G "$generator" -DCMAKE_BUILD_TYPE=Release -DZAPRA_SANITIZE=ON -DZAPRA_TESTS=ON >/dev/null
  nice cmake --build build-asan -j "$(nproc)" --target zapra
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$0" "$minutes" --inside-x
fi

# From here on we are on the virtual display.
sample_every=30
round_limit=300 # seconds of play, as the computer reports them when a round ends
# A round still unwon after this long on the clock is hung. The game's play time lags the clock
# under load (a frame longer than 0.25 s counts as 0.25 s of play), so a slow round is not a hang.
round_clock_limit=$((3 * round_limit))
growth_allowed_kb=$((24 * 1024)) # beyond the noise of the allocator and the sanitizer's quarantine
work=$(mktemp -d /tmp/zapra-soak-XXXXXX)
ln -s "$root/data" "$work/data"
cat > "$work/config.ini" <<'EOF'
scrw = 800
scrh = 600
fullscreen = 0
cpu_players = 2
cpu_skill = 3
EOF
log=$work/game.log
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A small quarantine, so that freed memory does not look like growth.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

game=""
fail() {
  echo "soak: FAILED: $*"
  echo "--- the game's last output ($log):"
  tail -n 40 "$log" || true
  [ -n "$game" ] && kill "$game" 2>/dev/null
  exit 1
}

. "$root/scripts/game-window.sh"
start_game_window "$root/build-asan/zapra" "$work" "$log" || fail "the game opened no window"

press() { xdotool key --delay 60 --window "$window" "$@"; }
count() { grep -c "$1" "$log" || true; }
alive() { kill -0 "$game" 2>/dev/null; }

rounds_started=0
start_round() { # from the open main menu: the first item is bombs, the second rockets
  press Up Up Up Up Up
  [ $((rounds_started % 2)) -eq 1 ] && press Down
  press Return
  rounds_started=$((rounds_started + 1))
  round_began=$SECONDS
}

# The last round's length in seconds of play, from the winner's "won the round after S s of play".
last_round_play() { grep "won the round after" "$log" | tail -n 1 | sed 's/.* after \([0-9.]*\) s of play.*/\1/'; }
check_round_won() {
  local play
  play=$(last_round_play)
  echo "soak: round $rounds_started won after $play s of play ($((SECONDS - round_began)) s on the clock)"
  awk -v p="$play" -v limit="$round_limit" 'BEGIN { exit !(p + 0 <= limit) }' ||
    fail "round $rounds_started took $play s of play, more than $round_limit"
}

# F12 saves a screenshot once the frame is drawn, and says so on standard output.
answers_f12() {
  local before
  before=$(count "screenshots/")
  press F12
  for i in $(seq 1 40); do
    [ "$(count "screenshots/")" -gt "$before" ] && return 0
    alive || return 1
    sleep 0.5
  done
  return 1
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$game/status"; }
fps() { xdotool getwindowname "$window" 2>/dev/null | sed -n 's/^FPS: //p'; }

start_round
began=$SECONDS
next_sample=$SECONDS
samples=()     # RSS in kB of the samples taken after the first round ended
first_fps="" last_fps="" first_rss="" last_rss=""
while [ $((SECONDS - began)) -lt $((minutes * 60)) ]; do
  if ! alive; then
    wait "$game" && code=0 || code=$?
    fail "the game ended by itself with exit code $code"
  fi
  won=$(count "won the round")
  if [ "$won" -ge "$rounds_started" ]; then
    check_round_won
    sleep 1
    press Escape # the menu opens over the finished round
    start_round
  elif [ $((SECONDS - round_began)) -gt $round_clock_limit ]; then
    fail "round $rounds_started was not won within $round_clock_limit s on the clock"
  fi
  if [ $SECONDS -ge $next_sample ]; then
    answers_f12 || fail "no screenshot within 20 s of F12 (hung?)"
    rss=$(rss_kb)
    rate=$(fps)
    [ -z "$first_rss" ] && first_rss=$rss first_fps=$rate
    last_rss=$rss last_fps=$rate
    [ "$won" -ge 1 ] && samples+=("$rss")
    echo "soak: $((SECONDS - began)) s, $won rounds won, VmRSS $((rss / 1024)) MB, ${rate:-?} FPS," \
         "load $(cut -d ' ' -f 1-3 /proc/loadavg)"
    next_sample=$((next_sample + sample_every))
  fi
  sleep 1
done

won=$(count "won the round")
press Escape
press Down Down Down Down Down
# "Cikis" ends the game at once: its window may be gone before the key's release is sent.
press Return || true
for i in $(seq 1 150); do
  alive || break
  sleep 0.2
done
alive && fail "the game did not end through its menu's exit item"
wait "$game" && code=0 || code=$?
game=""
grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log" && fail "a sanitizer report"
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"

# Memory keeps growing when every sample of the later half lies above every sample of the
# earlier half and the last one is well above the first: a plateau or noise passes.
n=${#samples[@]}
if [ "$n" -ge 4 ]; then
  half=$((n / 2))
  earlier_max=0 later_min=${samples[$half]}
  for ((i = 0; i < half; i++)); do [ "${samples[$i]}" -gt "$earlier_max" ] && earlier_max=${samples[$i]}; done
  for ((i = half; i < n; i++)); do [ "${samples[$i]}" -lt "$later_min" ] && later_min=${samples[$i]}; done
  if [ "$later_min" -gt "$earlier_max" ] && [ $((samples[n - 1] - samples[0])) -gt $growth_allowed_kb ]; then
    fail "memory keeps growing after the first round: ${samples[*]} kB"
  fi
fi
echo "soak: passed: $minutes min, $won rounds won, VmRSS $((first_rss / 1024)) -> $((last_rss / 1024)) MB," \
     "${first_fps:-?} -> ${last_fps:-?} FPS, load $(cut -d ' ' -f 1-3 /proc/loadavg)"
rm -rf "$work"
