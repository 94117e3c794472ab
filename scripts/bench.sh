#!/usr/bin/env bash
# Builds the benchmark with optimisation and runs it (folder build-bench).
# It times the device operations against a simulated device on the real
# clock, the page build and the PDF report of the largest sample model and
# the data recorder (file loads, decoding, saving); it exits with 1 when a
# target is missed. Takes about a minute.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DESC_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target esc_bench
"$build/bench/esc_bench" "$@"
