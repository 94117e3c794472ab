#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (folder build-fuzz),
# runs each over its seed corpus, then fuzzes each for the given time.
#   scripts/fuzz.sh [seconds] [harness ...]   default 60 s each, every harness
#   scripts/fuzz.sh --seeds                    writes the seed corpora in fuzz/corpus anew
#                                              (inputs named regression-* are kept as they are)
# Harnesses run side by side, as many at once as there are processors.
# Inputs found to be new go to build-fuzz/corpus/<harness> (kept between
# runs); crashes to build-fuzz/crashes/<harness>/, logs to build-fuzz/logs/.
# Exits with 1 when any harness crashed or broke a promise.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-fuzz"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$build" -DCMAKE_CXX_COMPILER=clang++ -DESC_FUZZ=ON -DESC_BUILD_TESTS=OFF

if [ "${1:-}" = "--seeds" ]; then
  ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_make_seeds" "$here/fuzz/corpus"
  exit 0
fi

seconds="${1:-60}"
shift || true
if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for program in "$build"/fuzz/fuzz_*; do
    name="$(basename "$program")"; name="${name#fuzz_}"
    [ "$name" = make_seeds ] || harnesses+=("$name")
  done
fi

# A smaller quarantine lets many harnesses run side by side; the leak check
# and every sanitizer report stay fatal.
export ASAN_OPTIONS="quarantine_size_mb=64:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/logs"

# One harness: the regression run over the seeds, then the time-boxed fuzz.
run_one() {
  local name="$1" seconds="$2" build="$3" here="$4"
  local program="$build/fuzz/fuzz_$name" seeds="$here/fuzz/corpus/$name"
  local found="$build/corpus/$name" crashes="$build/crashes/$name/" log="$build/logs/$name.log"
  local dict=()
  [ -f "$here/fuzz/dict/$name.dict" ] && dict=("-dict=$here/fuzz/dict/$name.dict")
  mkdir -p "$found" "$crashes"
  # A recorder file that claims 65,536 rows takes seconds to load under the
  # sanitizers, more on a busy machine: only a run far beyond that is a hang.
  local common=(-timeout=120 -rss_limit_mb=3072 -artifact_prefix="$crashes" -print_final_stats=1 "${dict[@]}")
  if ! "$program" "${common[@]}" -runs=0 "$seeds" >"$log" 2>&1 ||
     ! "$program" "${common[@]}" -max_total_time="$seconds" "$found" "$seeds" >>"$log" 2>&1; then
    echo "FAILED   $name: see $log; the input is in $crashes"
    return 1
  fi
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')"
  printf 'ok       %-18s %10s executions in %ss\n' "$name" "$runs" "$seconds"
}
export -f run_one

echo "Fuzzing ${#harnesses[@]} harnesses for ${seconds}s each..."
status=0
printf '%s\n' "${harnesses[@]}" |
  xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build" "$here" || status=1
if [ $status -ne 0 ]; then
  echo "Crashes went to $build/crashes/<harness>/; reproduce one with: $build/fuzz/fuzz_<harness> <file>"
fi
exit $status
