#!/usr/bin/env bash
# Builds the fuzzers with clang (ASan + UBSan) and runs each a bounded number
# of times from its seed corpus. Any crash or sanitizer report fails.
#
#   run_fuzz.sh CLANGXX BUILD_DIR [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cxx=${1:?clang++ expected}
build=${2:?build folder expected}
runs=${3:-${PINVORA_FUZZ_RUNS:-50000}}
jobs=${PINVORA_FUZZ_JOBS:-4}

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi

if ! cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.configure.log" 2>&1; then
  cat "$build.configure.log" >&2
  exit 1
fi
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in stored_game pin_tally placement; do
  # New inputs go to a scratch folder; the seeds in the source tree stay as they are.
  work="$build/corpus-$target"
  rm -rf "$work"
  mkdir -p "$work"
  log="$build/fuzz_$target.log"
  if "$build/fuzz_$target" -runs="$runs" -seed=1 -max_len=2048 -timeout=20 -rss_limit_mb=2048 \
       "$work" "$here/corpus/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -E 'DONE' "$log" | tail -1 | tr -s '\t ' ' ')"
  else
    tail -n 60 "$log" >&2
    echo "fuzz_$target FAILED (whole output in $log)" >&2
    status=1
  fi
done
exit $status
