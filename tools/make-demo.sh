#!/usr/bin/env bash
# Creates the demo installation: the program's data files and its directories, in a folder of its own.
# Usage: tools/make-demo.sh <build-dir> <demo-dir>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
demo=$2
mkdir -p "$demo"
cd "$demo"
[ -f language.dat ] || cp "$here/data/language.eng" language.dat
[ -f colors.cfg ] || cp "$here/data/colors.cfg" colors.cfg
for f in readmsg.kbd savemsg.tpl saverep.tpl default.tag corsig.txt tables.dat; do
  [ -f "$here/data/$f" ] && [ ! -f "$f" ] && cp "$here/data/$f" "$f"
done
mkdir -p data download upload work reply packets oldpkts
[ -f CorDOS.CFG ] || "$build/makedemoconfig"
# The demo's mail packets, unless the download directory already holds some.
[ -n "$(ls -A download)" ] || "$build/makedemo" "$demo/download"
