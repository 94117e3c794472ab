#!/usr/bin/env bash
# Installs what is missing, builds ESC Workbench and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DESC_BUILD_TESTS=OFF
exec "$here/build/esc-workbench" "$@"
