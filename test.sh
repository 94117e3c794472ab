#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             the normal build (folder build-tests)
#   ./test.sh --sanitize  the same tests with AddressSanitizer and UBSan (folder build-asan)
# Both builds treat compiler warnings as errors.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-asan"; extra=(-DESC_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  build="$here/build-tests"; extra=()
fi
"$here/scripts/build.sh" "$build" -DESC_BUILD_TESTS=ON -DESC_WERROR=ON "${extra[@]}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
