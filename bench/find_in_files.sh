#!/bin/bash
# Find in files against grep on a tree of at least 50,000 real files (copies of the installed
# documentation), warm cache, median of 3 runs each.
# Usage: bench/find_in_files.sh [BUILD_DIR] [TERM] [TREE]
set -eu
build=${1:-build}; term=${2:-copyright}; tree=${3:-/tmp/vm-find-tree}
driver=$build/bench/find_in_files_driver
if [ ! -d "$tree" ] || [ "$(find "$tree" -type f | wc -l)" -lt 50000 ]; then
  rm -rf "$tree"; mkdir -p "$tree"
  i=0
  while [ "$(find "$tree" -type f | wc -l)" -lt 50000 ]; do
    cp -a /usr/share/doc "$tree/copy$i"; i=$((i + 1))
  done
fi
echo "tree: $tree, $(find "$tree" -type f | wc -l) files; locale: ${LC_ALL:-${LANG:-C}}"
median() { sort -n | sed -n 2p; }
timeit() { local s e; s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N); echo "$e - $s" | bc; }
grep -rliF "$term" "$tree" >/dev/null; "$driver" "$tree" "$term" >/dev/null   # warm the cache
g=$(for r in 1 2 3; do timeit grep -rliF "$term" "$tree"; done | median)
d=$(for r in 1 2 3; do timeit "$driver" "$tree" "$term"; done | median)
echo "grep -rliF: ${g}s"
echo "driver:     ${d}s ($("$driver" "$tree" "$term") files; grep: $(grep -rliF "$term" "$tree" | wc -l))"
echo "ratio:      $(echo "scale=2; $d / $g" | bc)"
