#!/usr/bin/env bash
# Times the whole program from its start to the area list, in a 100 x 30 tmux window with a hot cache, on
# the benchmark packets (makebenchpackets): 100,000 QWK messages with and without the board's .NDX files,
# 100,000 Blue Wave messages and 10,000 QWK messages. The packet is named on the command line; the time
# runs from starting the terminal to the area list on screen (ours: the packet menu, Enter, the area list).
# With Debian's multimail installed, MultiMail is timed the same way on the same packets for comparison.
# Each line gives min/median/max in milliseconds and the peak resident memory (VmHWM) at the area list.
# Run by hand, not a test: tools/time-start.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-5}
root=$(mktemp -d /tmp/time-start.XXXXXX)
socket=time-start-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$root"' EXIT

# Our installation, as tools/make-demo.sh makes it, with the benchmark packets in its download directory.
ours=$root/ours
mkdir -p "$ours/download"
"$build/makebenchpackets" "$ours/download"
"$here/tools/make-demo.sh" "$build" "$ours" >/dev/null


now_ms() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }
screen() { tmux -L "$socket" capture-pane -p -t main 2>/dev/null || true; }
# Polls the pane until it shows the text; false after 30 seconds.
wait_for() {
  local until=$(( $(now_ms) + 30000 ))
  while [ "$(now_ms)" -lt "$until" ]; do
    screen | grep -qF -- "$1" && return 0
  done
  return 1
}
start() {  # directory, then the command line
  local dir=$1
  shift
  tmux -L "$socket" -f /dev/null new-session -d -s main -x 100 -y 30 -c "$dir" "exec $*"
  tmux -L "$socket" set -g status off >/dev/null
}
peak_kb() {
  local pid
  pid=$(tmux -L "$socket" display -p -t main '#{pane_pid}')
  awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0
}
stop() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  sleep 0.2
}
summary() {  # label, peak KB, times...
  local label=$1 peak=$2
  shift 2
  local sorted
  sorted=$(printf '%s\n' "$@" | sort -n)
  local n=$#
  local min max median
  min=$(echo "$sorted" | head -1)
  max=$(echo "$sorted" | tail -1)
  median=$(echo "$sorted" | sed -n "$(( (n + 1) / 2 ))p")
  printf '%-12s %-10s min %5d  median %5d  max %5d ms   peak %6.1f MB\n' "$label" "$program" "$min" "$median" \
    "$max" "$(awk -v kb="$peak" 'BEGIN { print kb / 1024 }')"
}

# MultiMail's home: the settings file its first run writes, with the user's name put in.
mmhome=$root/mm
mkdir -p "$mmhome"
if command -v mm >/dev/null; then
  start "$mmhome" env HOME="$mmhome" mm
  wait_for "Edit .mmailrc now?" || { echo "multimail did not start" >&2; exit 1; }
  stop
  sed -i 's/^UserName:.*/UserName: Demo User/' "$mmhome/.mmailrc"
fi

# One run of ours: the area list of the packet, then everything put back as before the run. Prints the
# milliseconds and the peak memory in KB.
time_ours() {
  local packet=$1 t0 t1
  t0=$(now_ms)
  start "$ours" "$build/cor386" "$packet"
  wait_for "Packet menu" || { echo "ours: no packet menu for $packet" >&2; screen >&2; exit 1; }
  tmux -L "$socket" send-keys -t main Enter
  wait_for "Message areas" || { echo "ours: no area list for $packet" >&2; screen >&2; exit 1; }
  t1=$(now_ms)
  peak=$(peak_kb)
  stop
  rm -rf "$ours"/work/* "$ours"/reply/* "$ours/~RESTART.COR" "$ours/data/packets.inf"
  echo "$(( t1 - t0 )) $peak"
}

time_mm() {
  local packet=$1 t0 t1
  t0=$(now_ms)
  start "$mmhome" env HOME="$mmhome" mm "$ours/download/$packet"
  wait_for " Areas (" || { echo "multimail: no area list for $packet" >&2; screen >&2; exit 1; }
  t1=$(now_ms)
  peak=$(peak_kb)
  stop
  rm -rf "$mmhome"/mmail/work*
  echo "$(( t1 - t0 )) $peak"
}

for packet in QWKNDX.QWK QWKBARE.QWK BWAVE.SU1 QWK10K.QWK; do
  cat "$ours/download/$packet" >/dev/null  # the cache is hot for every run
  for program in ours multimail; do
    [ "$program" = multimail ] && ! command -v mm >/dev/null && continue
    times=()
    highest=0
    # One run first that is not counted, so that both start from the same warm cache.
    for run in $(seq 0 "$runs"); do
      if [ "$program" = ours ]; then result=$(time_ours "$packet"); else result=$(time_mm "$packet"); fi
      [ "$run" -eq 0 ] && continue
      times+=("${result% *}")
      [ "${result#* }" -gt "$highest" ] && highest=${result#* }
    done
    summary "$packet" "$highest" "${times[@]}"
  done
done
