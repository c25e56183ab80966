#!/usr/bin/env bash
# Reproduces the tables of docs/performance.md: every step of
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
# The whole-process steps (start-up to the sheet's first paint against a
# minimal Qt Widgets program, offscreen and under Xvfb; `pinvora-db stats`
# against the sqlite3 shell and the C API loop) run their own paired rounds
# and report the medians of wall and CPU time. Xvfb is started for the run
# when it is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PINVORA_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target bench_scale floor_nomutex startup_sheet startup_bare pinvora-db
bench=$build/bench/bench_scale

out=${1:-$(mktemp -d)}
mkdir -p "$out"
steps=(startup seek next previous show_game search_first search stats stats_options verify)
# Only this script's own files go, so that a folder of an earlier run with
# more sizes gives no stale rows.
for s in bare_window processes "${steps[@]}"; do rm -f "$out/$s".memory.json "$out/$s"-*.json; done
rm -f "$out/console.txt" "$out/table.md"
# The game files are made once for the run and shared by its processes.
files=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$files"
}
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  for d in $(seq 91 120); do
    if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then
      Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
      export PINVORA_BENCH_XVFB_DISPLAY=":$d"
      break
    fi
  done
fi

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
  echo "  whole processes"
  "$bench" --benchmark_filter="^(startup_offscreen|startup_xvfb|stats_process|stats_options_process)/${n}/" \
    --benchmark_out="$out/processes-$n.json" --benchmark_out_format=json >>"$out/console.txt" 2>&1
  results+=("$out/processes-$n.json")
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
