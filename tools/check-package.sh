#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, checks the manual page and the first start of
# cor386 in an empty home under tmux, and removes the package again. Run by hand, as root, on a Debian
# machine where cor386 is not installed otherwise.
# Usage: tools/check-package.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" >/dev/null
cmake --build "$build" --target package >/dev/null
deb=$(ls "$build"/cor386_*.deb)
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$deb" >/dev/null
home=$(mktemp -d)
socket=check-package-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$home"
  apt-get remove -y -qq -o DPkg::Lock::Timeout=120 cor386 >/dev/null
  if [ -e /usr/bin/cor386 ] || [ -e /usr/share/cor386 ] || dpkg -s cor386 >/dev/null 2>&1; then
    echo "FAIL: apt-get remove left cor386 behind"
    exit 1
  fi
}
trap cleanup EXIT

man -P cat cor386 | grep -q "cor386-install" || { echo "FAIL: man cor386"; exit 1; }
# Waits up to ten seconds for text on the screen.
wait_for() {
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p -t main | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: \"$1\" did not appear:"
  tmux -L "$socket" capture-pane -p -t main
  exit 1
}
tmux -L "$socket" new-session -d -s main -x 80 -y 25 -c "$home" "env HOME=$home cor386"
wait_for "Set one up in $home/corvaln? (Y/n)"
tmux -L "$socket" send-keys -t main y
wait_for "Language file to use?"
tmux -L "$socket" send-keys -t main Enter
wait_for "Blue Wave, QWK, OMEN, SOUP & Hippo v2 Compatible Offline Mail Reader"
wait_for "Create it? (Y/n)"
cmp -s "$home/corvaln/language.dat" /usr/share/cor386/language.eng || { echo "FAIL: language.dat"; exit 1; }
echo "package ok: installed, manual page, first start in an empty home; removed again"
