#!/usr/bin/env bash
# Reproduces the table of README's "Performance" section: every step of
# bench_scale at 10,000, 100,000 and 1,000,000 games. Each step and size runs
# in two processes of its own: the step alone, for its peak memory; then the
# step and its floor with their repetitions interleaved, for the times and
# their ratio.
#
#   bench/run_scale.sh [OUT_DIR]
#
# OUT_DIR (default: a new temporary folder) receives the Google Benchmark
# JSON files (NAME.memory.json and NAME.json per step and size),
# console.txt, and table.md.
# The build folder is build/ unless PINVORA_BUILD_DIR names another one;
# a new one is configured as Release.
# PINVORA_BENCH_MAX_GAMES=100000 leaves out the 1,000,000 games.
# PINVORA_BENCH_REPETITIONS (default 3): runs of each step; the table shows
# the median.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PINVORA_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_scale
bench=$build/bench/bench_scale

out=${1:-$(mktemp -d)}
mkdir -p "$out"
steps=(startup seek next previous show_game search_first search stats stats_options verify)
# Only this script's own files go, so that a folder of an earlier run with
# more sizes gives no stale rows.
for s in bare_window "${steps[@]}"; do rm -f "$out/$s".memory.json "$out/$s"-*.json; done
rm -f "$out/console.txt" "$out/table.md"
# The game files are made once for the run and shared by its processes.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

max=${PINVORA_BENCH_MAX_GAMES:-1000000}
reps=${PINVORA_BENCH_REPETITIONS:-3}
sizes=()
for n in 10000 100000 1000000; do
  if [ "$n" -le "$max" ]; then sizes+=("$n"); fi
done
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.*=false"
export PINVORA_BENCH_DIR=$files PINVORA_BENCH_MAX_GAMES=$max

echo "making the game files (${sizes[*]}) ..."
"$bench" --make-files "$files" "${sizes[@]}"

memory() { # name filter
  "$bench" --benchmark_filter="$2" \
    --benchmark_out="$out/$1.memory.json" --benchmark_out_format=json >>"$out/console.txt" 2>&1
}
times() { # name filter
  "$bench" --benchmark_filter="$2" \
    --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$1.json" --benchmark_out_format=json >>"$out/console.txt" 2>&1
}

memory bare_window '^bare_window/0/'
results=("$out/bare_window.memory.json")
for n in "${sizes[@]}"; do
  echo "$n games:"
  for s in "${steps[@]}"; do
    echo "  $s"
    memory "$s-$n" "^${s}/${n}/"
    times "$s-$n" "^${s}(_floor)?/${n}/"
    results+=("$out/$s-$n.memory.json" "$out/$s-$n.json")
  done
done

"$bench" --table "${results[@]}" | tee "$out/table.md"
{
  echo "nproc: $(nproc)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
} | tee -a "$out/table.md"
echo "results in $out"
