#!/usr/bin/env bash
# Sets up everything (Debian packages, the build) and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/tools/setup.sh" "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
