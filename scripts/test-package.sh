#!/usr/bin/env bash
# Proves the Debian package works as a player meets it. Builds it, installs it with dpkg, runs the
# installed zapra as an ordinary user from an empty, read-only folder on a virtual display: the
# first run must create the user's config.ini from the installed defaults; the second, with the
# computer playing both sides, must play a round to its end with sound (SDL's disk driver) and
# save an F12 screenshot into the user's data folder, writing nothing into the working folder. Then it purges the package and
# checks that nothing is left behind but the user's own files. Needs root or sudo; CI runs it.
#   scripts/test-package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != "--inside-x" ]; then
  deb=$("$root/scripts/package.sh" | tail -n 1)
  # -ac: the player is another user, who cannot read this user's X authority file.
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24 -ac" "$0" --inside-x "$deb"
fi

# From here on we are on the virtual display.
deb=$2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
fail() { echo "test-package: FAILED: $*" >&2; exit 1; }
installed() { dpkg-query -W -f='${Status}' zapra 2>/dev/null | grep -q "install ok installed"; }
installed && fail "zapra is already installed on this machine; remove it first"

work=$(mktemp -d /tmp/zapra-package-XXXXXX)
chmod 755 "$work"
cleanup() {
  installed && "${sudo_cmd[@]}" dpkg --purge zapra >/dev/null
  chmod -R u+w "$work" 2>/dev/null || true
  "${sudo_cmd[@]}" rm -rf "$work"
}
trap cleanup EXIT

# The player: an ordinary user, for whom a read-only folder is read-only (root would write anyway).
home="$work/home"
empty="$work/empty"
mkdir -p "$home" "$empty"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown "$(id -u nobody):$(id -g nobody)" "$home"
  as_player=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
chmod 555 "$empty"
mkdir -m 777 "$work/audio" # what the game plays, through SDL's disk driver

# Where a package may put files; compared before installing and after purging.
snapshot() { { find /usr /etc /opt /srv /var/games /var/lib/dpkg/info -xdev 2>/dev/null || true; } | sort; }
snapshot >"$work/before"
echo "test-package: installing $deb"
"${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb (missing dependencies? run scripts/deps.sh)"

game=""
window=""
# Starts the installed game in the empty folder and waits for its window; retries when a busy X
# server refuses the connection (the game then ends at once).
start_game() {
  local log=$1 audio=$2
  window=""
  for attempt in 1 2 3; do
    # Started by name, as the desktop entry starts it.
    (cd "$empty" && exec "${as_player[@]}" env -i PATH=/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" \
      HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" zapra) >"$log" 2>&1 &
    game=$!
    for i in $(seq 1 100); do
      window=$(xdotool search --name '^FPS: [0-9]+$' 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
      kill -0 "$game" 2>/dev/null || break
      sleep 0.2
    done
    wait "$game" 2>/dev/null || true
    echo "test-package: the game did not open its window (attempt $attempt):"
    cat "$log"
  done
  fail "no game window"
}
press() { xdotool key --window "$window" "$@" 2>/dev/null; }
# Ends the game as closing its window does (SDL turns SIGTERM into a quit request); expects 0.
quit_game() {
  kill -TERM "$game"
  local code=0
  for i in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$game" 2>/dev/null && { kill -KILL "$game"; fail "the game did not end on its quit request"; }
  wait "$game" || code=$?
  [ "$code" -eq 0 ] || fail "the game ended with exit code $code"
}

config="$home/.config/zapra/config.ini"
start_game "$work/first.log" "$work/audio/first.raw"
sleep 1
cmp -s "$config" /usr/share/zapra/config.ini || fail "the first run did not create $config from the defaults"
quit_game
echo "test-package: the first run created $config"

# The computer plays both sides at its best, and the first hit decides the round.
grep -v -E '^(cpu_players|cpu_skill|start_health)[[:space:]=]' "$config" >"$work/config.ini" || true
printf 'cpu_players = 2\ncpu_skill = 3\nstart_health = 0\n' >>"$work/config.ini"
cat "$work/config.ini" >"$config"
start_game "$work/round.log" "$work/audio/round.raw"
press Return # "Bombayla Zapra!": a round with bombs
started=$SECONDS
until grep -q "won the round" "$work/round.log"; do
  [ $((SECONDS - started)) -lt 180 ] || fail "no one won within 180 seconds"
  kill -0 "$game" 2>/dev/null || { cat "$work/round.log"; fail "the game ended during the round"; }
  sleep 1
done
grep "won the round" "$work/round.log"
press F12
for i in $(seq 1 50); do
  grep -q "^Screenshot: " "$work/round.log" && break
  sleep 0.2
done
shot=$(sed -n 's/^Screenshot: //p' "$work/round.log" | head -n 1)
case "$shot" in
  "$home/.local/share/zapra/screenshots/zapra-"*.png) ;;
  *) cat "$work/round.log"; fail "the screenshot is not in the user's data folder: '$shot'" ;;
esac
[ "$(head -c 4 "$shot" | tail -c 3)" = "PNG" ] || fail "$shot is not a PNG picture"
cp "$shot" "$(dirname "$deb")/package-test.png" # for a person to look at
echo "test-package: screenshot $shot (copied to $(dirname "$deb")/package-test.png)"
quit_game
# The disk driver's output is 16-bit samples: the music and the round's sounds must be in it.
peak=$(od -An -v -td2 -w2 "$work/audio/round.raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > p) p = v } END { print p + 0 }')
[ "$peak" -gt 0 ] || fail "the game played only silence"
echo "test-package: sound heard, peak $peak of 32767"
[ -z "$(ls -A "$empty")" ] || fail "files appeared in the working folder: $(ls -A "$empty")"
[ ! -e "$home/.local/share/zapra/BaseApp_ERROR.txt" ] || fail "the window error file was written"

"${sudo_cmd[@]}" dpkg --purge zapra >/dev/null
installed && fail "zapra is still installed after dpkg --purge"
snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || { cat "$work/left"; fail "the package left files behind"; }
echo "test-package: purged; left behind only the user's own files:"
(cd "$home" && find . -type f | sort)
echo "test-package: passed"
