#!/bin/bash
# XML validation of a 10 MB file as the user waits for it: one validation in a fresh process
# (xml_validation_driver, timed inside from the saved bytes to the verdict) against one run of
# `xmllint --noout` on the same file (timed as a whole process, start-up and file read
# included). Medians of RUNS runs each, alternated, then the ratio.
# Usage: bench/xml_validation.sh [BUILD_DIR] [RUNS] [MB]
set -eu
build=${1:-build}; runs=${2:-7}; mb=${3:-10}
driver=$build/bench/xml_validation_driver
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
file=$dir/big.xml
"$driver" --write "$file" "$mb"
echo "file: $(stat -c %s "$file") bytes"
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
ours=(); whole=(); lint=()
cat "$file" >/dev/null   # warm the cache
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  ours+=("$("$driver" "$file" | cut -d' ' -f1)")
  whole+=("$(( ($(date +%s%N) - start) / 1000 ))")
  start=$(date +%s%N)
  xmllint --noout "$file"
  lint+=("$(( ($(date +%s%N) - start) / 1000 ))")
done
o=$(printf '%s\n' "${ours[@]}" | median)
w=$(printf '%s\n' "${whole[@]}" | median)
l=$(printf '%s\n' "${lint[@]}" | median)
echo "validation (driver, inside):    $o ms"
echo "driver process, start to exit: $(echo "scale=3; $w / 1000" | bc) ms"
echo "xmllint --noout process:       $(echo "scale=3; $l / 1000" | bc) ms"
echo "ratio validation / xmllint:    $(echo "scale=2; $o * 1000 / $l" | bc)"
