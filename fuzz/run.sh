#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UBSan, in build-fuzz/) and runs
# each for SECONDS (default 20) under one virtual X display, as many side by side as there are
# cores (ZAPRA_FUZZ_JOBS=N sets another number; each libFuzzer run uses one core).
#   fuzz/run.sh [SECONDS] [TARGET...]     all targets, or only those named
# Fails when any target finds a crash, a sanitizer report, a hang (an input taking over 10 s) or
# an input that needs over 2 GB; the input is kept as build-fuzz/findings/TARGET-*. The corpus in
# build-fuzz/corpus/TARGET/ is kept between runs, so longer runs build on shorter ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# All targets share one virtual display: servers started side by side race for display numbers.
if [ "${ZAPRA_FUZZ_DISPLAY:-}" != 1 ]; then
  ZAPRA_FUZZ_DISPLAY=1 exec xvfb-run -a -s "-noreset -screen 0 640x480x24" "$0" "$@"
fi
seconds=${1:-20}
shift || true
./scripts/deps.sh fuzz

build=$root/build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
generator=Unix\ Makefiles
command -v ninja >/dev/null && generator=Ninja
CXX=clang++ cmake -S fuzz -B "$build" -G "$generator" "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j "$(nproc)"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < "$build/targets.txt"
mkdir -p "$build/findings" "$build/logs"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}
jobs=${ZAPRA_FUZZ_JOBS:-$(nproc)}

# Runs one target for $seconds; leaves its summary line in logs/TARGET.summary and fails on a finding.
fuzz_one() {
  local target=$1 corpus=$build/corpus/$1 log=$build/logs/$1.log result=ok
  mkdir -p "$corpus"
  # Sound is decoded whole under the sanitizers: inputs the size of the shipped music (0.9 MB)
  # run a few times a second, so sounds are fuzzed from their first 16 KB.
  local limits=()
  case $target in sound | music) limits=(-max_len=16384) ;; esac
  # Output of the loaders themselves (cache lines, image errors) is closed off; reports still show.
  nice "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -dict="$root/fuzz/$target.dict" -artifact_prefix="$build/findings/$target-" -close_fd_mask=3 \
      "${limits[@]}" -print_final_stats=1 "$corpus" "$build/seeds/$target" >"$log" 2>&1 || result=FINDING
  local runs cover
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cover=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  printf '%-14s %-8s %10s runs  %s\n' "$target" "$result" "${runs:-?}" "${cover:-}" >"$build/logs/$target.summary"
  if [ $result = FINDING ]; then
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|deadly signal|timeout|out-of-memory' "$log" | head -20 || true
    return 1
  fi
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== fuzz $target for ${seconds}s"
  fuzz_one "$target" &
done
wait

echo "== fuzz summary (${seconds}s each; cov = edges, ft = features; logs in $build/logs/)"
failed=()
for target in "${targets[@]}"; do
  cat "$build/logs/$target.summary"
  grep -q " FINDING " "$build/logs/$target.summary" && failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
