#!/usr/bin/env bash
# Sets up everything (Debian packages, the build) and runs the whole test suite twice: in the normal build
# and in a build under AddressSanitizer and UndefinedBehaviorSanitizer (and the fuzz smoke run on request).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
"$here/tools/setup.sh" "$build"
(cd "$build" && ctest --output-on-failure -j"$(nproc)")
if [ "${COR_SKIP_SANITIZE:-0}" != 1 ]; then
  "$here/tools/setup.sh" "$build-sanitize" -DCOR_SANITIZE=ON
  (cd "$build-sanitize" && UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$(nproc)")
fi
# COR_FUZZ_SMOKE=1: also the fuzz build (clang, libFuzzer) and its short run of every fuzz target.
if [ "${COR_FUZZ_SMOKE:-0}" = 1 ]; then
  "$here/tools/setup.sh" "$build-fuzz" -DCOR_FUZZ=ON
  (cd "$build-fuzz" && ctest --output-on-failure -L fuzz)
fi
