#!/usr/bin/env bash
# The frame-rate benchmark (not a test: its figures depend on the machine and its load).
#   bench/run.sh [RUNS] [FRAMES]
# Builds zapra_bench and zapra_minimal in build/, then on one private virtual display runs, RUNS
# times (default 5) in alternation: the empty clear-and-swap loop and the menu, quiet, typical
# and busy scenes (the busy one also with `effects = full`: busy-full), FRAMES frames each
# (default 300), and the start-up of the game beside that of the empty window. Prints the median
# of each figure as a table; the ratio column is each scene's frame rate over the empty loop's in
# the same run, the cpu ratio the empty loop's CPU time a frame (all threads) over the scene's. ZAPRA_BENCH_SKIP=hud,gui,... leaves layers
# undrawn (see zapra_bench's usage) to find what each costs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-5}
frames=${2:-300}

if [ ! -f build/CMakeCache.txt ]; then
  ./scripts/deps.sh >/dev/null
  generator=Unix\ Makefiles
  command -v ninja >/dev/null && generator=Ninja
  cmake -S . -B build -G "$generator" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build --target zapra_bench zapra_minimal >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash -c '
  runs=$1 frames=$2
  for run in $(seq "$runs"); do
    echo "run=$run $(build/bench/zapra_minimal "$frames")"
    for scene in menu quiet typical busy busy-full; do
      effects=half
      [ "$scene" = busy-full ] && scene=busy effects=full
      echo "run=$run $(build/bench/zapra_bench "$scene" "$frames" "$effects" | grep "^scene=")"
    done
    echo "run=$run $(ZAPRA_LAUNCH_NS=$(date +%s%N) build/bench/zapra_minimal startup)"
    echo "run=$run $(ZAPRA_LAUNCH_NS=$(date +%s%N) build/bench/zapra_bench startup | grep "^scene=")"
  done' bench "$runs" "$frames" >"$results"

awk '
  function median(list,   n, values, i, j, t) {
    n = split(list, values, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
      if (values[j] + 0 < values[i] + 0) { t = values[i]; values[i] = values[j]; values[j] = t }
    return n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
  }
  {
    delete f
    for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
    key = f["scene"]
    if ("startup_ms" in f) {
      startup[key] = startup[key] " " f["startup_ms"]; rss[key "-start"] = rss[key "-start"] " " f["peak_rss_mb"]
      next
    }
    if (!("fps" in f)) next # a run that failed (a refused display, say) says nothing
    fps[key] = fps[key] " " f["fps"]; ms[key] = ms[key] " " f["ms_per_frame"]
    mainCpu[key] = mainCpu[key] " " f["main_cpu_ms"]; otherCpu[key] = otherCpu[key] " " f["other_cpu_ms"]
    rss[key] = rss[key] " " f["peak_rss_mb"]
    cpu = f["main_cpu_ms"] + f["other_cpu_ms"]
    allCpu[key] = allCpu[key] " " cpu
    if (key == "empty") {
      emptyFps[f["run"]] = f["fps"]; emptyCpu[f["run"]] = cpu
    } else if (emptyFps[f["run"]] > 0) {
      ratio[key] = ratio[key] " " f["fps"] / emptyFps[f["run"]]
      cpuRatio[key] = cpuRatio[key] " " emptyCpu[f["run"]] / cpu
    }
  }
  END {
    printf "%-9s %9s %9s %7s %9s %8s %12s %13s %12s\n", "scene", "fps", "ms/frame", "ratio", "cpu ratio", "cpu ms",
           "main cpu ms", "other cpu ms", "peak RSS MB"
    split("empty menu quiet typical busy busy-full", order, " ")
    for (k = 1; k <= 6; k++) {
      s = order[k]
      printf "%-9s %9.1f %9.3f %7.3f %9.3f %8.3f %12.3f %13.3f %12.1f\n", s, median(fps[s]), median(ms[s]),
             s == "empty" ? 1 : median(ratio[s]), s == "empty" ? 1 : median(cpuRatio[s]), median(allCpu[s]),
             median(mainCpu[s]), median(otherCpu[s]), median(rss[s])
    }
    game = median(startup["game"]); empty = median(startup["empty"])
    printf "\nstart-up to the first drawn frame: game %.0f ms, empty window %.0f ms, difference %.0f ms\n", game, empty, game - empty
    printf "peak RSS after the first frame: game %.1f MB, empty window %.1f MB\n", median(rss["game-start"]), median(rss["empty-start"])
    printf "(medians of %d alternating runs; cpu ms are per frame: main thread and the rest of the process)\n", NR / 8
  }' "$results"
