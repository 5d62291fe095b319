#!/usr/bin/env bash
# The network duel of two copies on one machine, repeated: two folders, the computer playing on
# both sides and every round recorded as a replay, both copies started together, a bomb round
# started from blue's menu with a real key press once they duel, played for a while, and both
# ended through their menus. Made to shake out faults that only a rare timing shows.
#   scripts/duel-stress.sh [RUNS] [BUILD_DIR]
# RUNS defaults to 1, BUILD_DIR to build (any build: build-asan, build-tsan, ...). Settings:
#   DUEL_PLAY=10      seconds the round plays before both copies leave
#   DUEL_WAIT=8       seconds after both copies start before blue's key press (at least until they duel)
#   DUEL_LOAD=0       busy loops (nice 10) kept running beside the copies, for load
#   DUEL_WRAP=""      a command put before blue's copy, e.g. "valgrind --error-exitcode=99"
#   DUEL_KEEP_GOING=1 goes on after a failed run (its folder is kept) instead of stopping
#   DUEL_RELAY="10 50 5" puts the test relay (BUILD_DIR/tests/net_relay) between the copies:
#                     drop %, delay ms, reorder % of the datagrams
# Each copy runs on a virtual display of its own (Xvfb picks free numbers), so several of these
# can run at once. A run fails on a copy that dies, does not leave, ends with another exit code
# than 0, or prints a sanitizer, valgrind or glibc heap report, and when the two copies saw a
# round won differently (winner, tick, state hash) or did not write its replay. Exits 1 when any
# run failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1}
build=${2:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
program=$build/zapra
play=${DUEL_PLAY:-10}
wait_before=${DUEL_WAIT:-8}
relay=$build/tests/net_relay
[ -x "$program" ] || { echo "duel-stress: no program at $program (build it first)" >&2; exit 2; }
[ -z "${DUEL_RELAY:-}" ] || [ -x "$relay" ] || { echo "duel-stress: no relay at $relay (build net_relay)" >&2; exit 2; }

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
[ -z "${TSAN_OPTIONS:-}" ] && . "$root/scripts/tsan-options.sh"

# What a copy's output must not hold: sanitizer reports, valgrind errors, glibc's heap checks.
report_pattern='ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|ERROR SUMMARY: [1-9]|free\(\)|malloc\(\)|corrupted|double free|Segmentation|Aborted'

helpers=() # the load beside the runs
copies=()  # this run's virtual displays and copies of the game
stop() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null; done
  for pid in "$@"; do wait "$pid" 2>/dev/null; done
}
trap 'stop "${copies[@]}" "${helpers[@]}"' EXIT
trap 'exit 130' INT TERM

for ((i = 0; i < ${DUEL_LOAD:-0}; i++)); do
  nice -n 10 bash -c 'while :; do :; done' &
  helpers+=($!)
done

# start_display: a new Xvfb on a free display number; sets display.
start_display() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$fdfile" 2>/dev/null &
  copies+=($!)
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  display=:$(head -n 1 "$fdfile")
  rm -f "$fdfile"
  [ "$display" != ":" ]
}

# game_window DISPLAY PID: the game's window there (captioned "FPS: n" once it draws), waited for
# while the game runs, 5 minutes at most (valgrind starts slowly).
game_window() {
  local w
  for _ in $(seq 1 1500); do
    w=$(DISPLAY=$1 xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# press DISPLAY WINDOW KEY...: real key presses in that copy's window.
press() {
  local d=$1 w=$2
  shift 2
  DISPLAY=$d xdotool windowfocus --sync "$w" 2>/dev/null
  DISPLAY=$d xdotool key --delay 60 --window "$w" "$@"
}

# wait_for_line LOG PATTERN SECONDS PID: true once LOG holds PATTERN, false when the time passes
# or the process is gone.
wait_for_line() {
  local end=$((SECONDS + $3))
  while [ $SECONDS -lt $end ]; do
    grep -qE "$2" "$1" && return 0
    kill -0 "$4" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# dueling LOG: the copy's last word on its duel is that it started.
dueling() { grep -E "network: duel (started|ended)" "$1" | tail -n 1 | grep -q started; }

# ends LOG: how many duels the copy has seen end (each end opens its menu).
ends() { grep -c "duel ended" "$1"; }

# leave DISPLAY WINDOW PID LOG ENDS: the menu's last item ("Cikis"); true when the copy ends within
# 3 minutes (a sanitizer or valgrind at a load of 40 takes over one). ENDS is ends LOG when the round was started: a duel ended since then has opened the menu,
# otherwise Escape opens it over the round.
leave() {
  [ "$(ends "$4")" -gt "$5" ] || press "$1" "$2" Escape
  press "$1" "$2" Up Up Up Up Up Down Down Down Down Down
  press "$1" "$2" Return 2>/dev/null || true # the window may be gone before the key's release
  for _ in $(seq 1 900); do
    kill -0 "$3" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}

one_run() {
  local n=$1 work port why="" blue red d0 d1 w0 w1 code0 code1
  work=$(mktemp -d /tmp/zapra-duel-XXXXXX)
  port=$((20000 + RANDOM % 10000 * 4))
  for side in blue red; do
    mkdir "$work/$side"
    ln -s "$root/data" "$work/$side/data"
  done
  # Blue listens on port, red on port + 1; through the relay they send to port + 2 and port + 3.
  local blue_sends=$((port + 1)) red_sends=$port
  if [ -n "${DUEL_RELAY:-}" ]; then
    blue_sends=$((port + 2)) red_sends=$((port + 3))
    "$relay" "$blue_sends" "$port" "$red_sends" "$((port + 1))" $DUEL_RELAY >"$work/relay.log" 2>&1 &
    copies+=($!)
  fi
  printf 'network = blue\nhost = 127.0.0.1\nrecv_port = %d\nsend_port = %d\ncpu_players = 1\nrecord_replays = 1\n' \
    "$port" "$blue_sends" >"$work/blue/config.ini"
  printf 'network = red\nhost = 127.0.0.1\nrecv_port = %d\nsend_port = %d\ncpu_players = 1\nrecord_replays = 1\n' \
    "$((port + 1))" "$red_sends" >"$work/red/config.ini"

  start_display || { echo "duel-stress: run $n: no virtual display"; return 1; }
  d0=$display
  start_display || { echo "duel-stress: run $n: no virtual display"; return 1; }
  d1=$display

  # Both copies start together.
  (cd "$work/blue" && DISPLAY=$d0 exec ${DUEL_WRAP:-} "$program") >"$work/blue.log" 2>&1 &
  blue=$!
  (cd "$work/red" && DISPLAY=$d1 exec "$program") >"$work/red.log" 2>&1 &
  red=$!
  copies+=("$blue" "$red")
  local started=$SECONDS

  if ! w0=$(game_window "$d0" "$blue") || ! w1=$(game_window "$d1" "$red"); then
    why="a copy opened no window"
  elif ! wait_for_line "$work/blue.log" "network: duel started" 300 "$blue" ||
    ! wait_for_line "$work/red.log" "network: duel started" 300 "$red"; then
    why="the copies did not start a duel"
  else
    # Under load a copy may go silent while it starts, and the duel begins again 3 s later.
    local deadline=$((SECONDS + 300))
    while [ $((SECONDS - started)) -lt "$wait_before" ] || ! dueling "$work/blue.log" || ! dueling "$work/red.log"; do
      [ $SECONDS -lt $deadline ] || break
      sleep 0.2
    done
    press "$d0" "$w0" Up Up Up Up Up Return # "Bombayla Zapra!" from blue's menu
    local ends0 ends1
    ends0=$(ends "$work/blue.log") ends1=$(ends "$work/red.log")
    local end=$((SECONDS + play))
    while [ $SECONDS -lt $end ]; do
      kill -0 "$blue" 2>/dev/null || { why="blue died during the round"; break; }
      kill -0 "$red" 2>/dev/null || { why="red died during the round"; break; }
      sleep 0.5
    done
    if [ -z "$why" ]; then
      leave "$d0" "$w0" "$blue" "$work/blue.log" "$ends0" || why="blue did not leave through its menu"
    fi
    if [ -z "$why" ]; then
      for _ in $(seq 1 300); do # blue's goodbye (or its silence) ends red's duel
        [ "$(ends "$work/red.log")" -gt "$ends1" ] && break
        sleep 0.2
      done
      [ "$(ends "$work/red.log")" -gt "$ends1" ] || why="red did not see blue leave"
      [ -z "$why" ] && { leave "$d1" "$w1" "$red" "$work/red.log" "$ends1" || why="red did not leave through its menu"; }
    fi
  fi
  kill "$blue" "$red" 2>/dev/null
  wait "$blue"
  code0=$?
  wait "$red"
  code1=$?
  stop "${copies[@]}"
  copies=()
  [ -z "$why" ] && [ "$code0" -ne 0 ] && why="blue ended with exit code $code0"
  [ -z "$why" ] && [ "$code1" -ne 0 ] && why="red ended with exit code $code1"
  if [ -z "$why" ] && grep -qE "$report_pattern" "$work/blue.log" "$work/red.log"; then
    why="a report on standard error"
  fi
  [ -z "$why" ] && ! rounds_agree "$work" && why="the copies disagree on the rounds won or their replays"
  local load
  load=$(cut -d ' ' -f 1 /proc/loadavg)
  if [ -n "$why" ]; then
    echo "duel-stress: run $n FAILED: $why (load $load); kept in $work"
    for side in blue red; do
      echo "--- $side's output (last 60 lines of $work/$side.log):"
      tail -n 60 "$work/$side.log"
    done
    return 1
  fi
  local rounds
  rounds=$(grep -c "round won by" "$work/blue.log")
  echo "duel-stress: run $n passed ($rounds rounds won, load $load)"
  rm -rf "$work"
}

# rounds_agree WORK: both copies saw the same rounds won, and each wrote the replay of each.
rounds_agree() {
  local side
  [ "$(grep "round won by" "$1/blue.log")" = "$(grep "round won by" "$1/red.log")" ] || return 1
  for side in blue red; do
    [ "$(grep -c "round won by" "$1/$side.log")" = "$(ls "$1/$side/replays" 2>/dev/null | wc -l)" ] || return 1
  done
}

passed=0 failed=0
for ((n = 1; n <= runs; n++)); do
  if one_run "$n"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    [ "${DUEL_KEEP_GOING:-0}" = 1 ] || break
  fi
done
echo "duel-stress: $passed passed, $failed failed of $runs runs ($build, DUEL_LOAD=${DUEL_LOAD:-0}, load $(cut -d ' ' -f 1-3 /proc/loadavg))"
[ "$failed" -eq 0 ]
