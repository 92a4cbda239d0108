#!/usr/bin/env bash
# Runs the fuzz programs of a build made with -DCOR_FUZZ=ON (tools/setup.sh build-fuzz -DCOR_FUZZ=ON),
# each for the given time, several at once, and reports per target the executions, the coverage (edges),
# the peak memory and the findings.
# Usage: tools/fuzz.sh [-t seconds-per-target] [-j parallel-runs] [-b build-dir] [family...]
# Each target starts from its seeds (written by the program itself), the regression corpus
# tests/corpus/<family>/ and the corpus grown by earlier runs (<build>/fuzz/corpus/<family>/); findings
# land in <build>/fuzz/findings/<family>/. Exit status 1 when anything was found.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
jobs=4
build=$here/build-fuzz
while getopts "t:j:b:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    b) build=$(cd "$OPTARG" && pwd) ;;
    *) sed -n 5p "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

families=("$@")
if [ ${#families[@]} -eq 0 ]; then
  for program in "$build"/fuzz_*; do [ -x "$program" ] && families+=("${program##*/fuzz_}"); done
fi
if [ ${#families[@]} -eq 0 ]; then
  echo "no fuzz programs in $build (configure it with -DCOR_FUZZ=ON)" >&2
  exit 2
fi

out=$build/fuzz
# The installations the targets make for every input live in memory where there is a tmpfs for it.
base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
sandbox=$(mktemp -d "$base/corfuzz.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT

run_one() {
  local family=$1
  local corpus=$out/corpus/$family seeds=$out/seeds/$family findings=$out/findings/$family
  mkdir -p "$corpus" "$findings" "$out/logs"
  rm -rf "$seeds"
  local args=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=1024 -malloc_limit_mb=64 -max_len=65536 -print_final_stats=1
              -artifact_prefix="$findings/")
  [ -f "$here/tests/fuzz/dict/$family.dict" ] && args+=(-dict="$here/tests/fuzz/dict/$family.dict")
  local dirs=("$corpus" "$seeds")
  [ -d "$here/tests/corpus/$family" ] && dirs+=("$here/tests/corpus/$family")
  mkdir -p "$sandbox/$family"
  COR_FUZZ_SEEDS=$seeds COR_FUZZ_DIR=$sandbox/$family ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$build/fuzz_$family" "${args[@]}" "${dirs[@]}" >"$out/logs/$family.log" 2>&1
  echo $? >"$out/logs/$family.status"
}
export -f run_one
export build out seconds sandbox here

printf '%s\n' "${families[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '%-12s %8s %12s %8s %8s %9s\n' target seconds executions edges rss_mb findings
for family in "${families[@]}"; do
  log=$out/logs/$family.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  time=$(sed -n 's/.*Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  count=$(find "$out/findings/$family" -type f | wc -l)
  [ "$(cat "$out/logs/$family.status")" = 0 ] || [ "$count" -gt 0 ] || count="crashed"
  [ "$count" = 0 ] || found=1
  printf '%-12s %8s %12s %8s %8s %9s\n' "$family" "${time:-?}" "${execs:-?}" "${edges:-?}" "${rss:-?}" "$count"
done
[ $found = 0 ] || echo "findings: $out/findings/<target>/, logs: $out/logs/" >&2
exit $found
