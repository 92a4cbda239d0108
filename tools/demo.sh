#!/usr/bin/env bash
# Sets up everything (Debian packages, the build) and starts the reader on the demo installation.
# The installation lives in build/demo; it is created on first use and kept between runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/tools/setup.sh" "$build"
"$here/tools/make-demo.sh" "$build" "$build/demo"
cd "$build/demo"
exec "$build/cor386" "$@"
