#!/bin/bash
# XML validation of a 10 MB file as the user waits for it: one validation in a fresh process
# (xml_validation_driver: the file open in the editor, timed from the command to the verdict
# shown in the XML Parser window) against one run of `xmllint --noout` on the same file (timed
# as a whole process, start-up and file read included). A warm-up run of each, then RUNS runs
# each, alternated; medians, the ratio, and our resident memory around the validation.
# With "dtd" the file has a DOCTYPE whose internal subset declares its records, and xmllint
# validates against it too (--valid). With "late" the file breaks on its last line: the verdict
# is timed until it is painted, and apart from it until the editor shows the failing line.
# The driver also gives the longest the event loop stood still from the command to the end
# (target <= 100 ms) and the CPU time of the command's own stretch (steadier on a busy machine).
# bench/xml_validation_ui.sh times the same in the real program from the menu key.
# Usage: bench/xml_validation.sh [BUILD_DIR] [RUNS] [MB] [plain|dtd|late]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-7}; mb=${3:-10}; kind=${4:-plain}
driver=$build/bench/xml_validation_driver
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
file=$dir/big.xml
# What the driver and xmllint (its exit status) say of the file.
lintargs=(--noout); expected=valid; lintstatus=0
case $kind in
  dtd) "$driver" --write "$file" "$mb" dtd; lintargs+=(--valid) ;;
  late) "$driver" --write "$file" "$mb" late; expected=invalid; lintstatus=1 ;;
  *) "$driver" --write "$file" "$mb" ;;
esac
echo "file: $(stat -c %s "$file") bytes ($kind); load: $(cut -d' ' -f1-3 /proc/loadavg)"
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
now_us() { echo $(( $(date +%s%N) / 1000 )); }
ours=(); lint=(); rss=(); marks=(); stalls=(); cpus=()
"$driver" "$file" >/dev/null   # warm-up: cache, libraries
xmllint "${lintargs[@]}" "$file" 2>/dev/null || true
# A run that fails ends the bench with its reason and no figure.
for _ in $(seq "$runs"); do
  out=$("$driver" "$file") || { echo "the driver failed (status $?): no figure" >&2; exit 1; }
  read -r ms verdict before after peak marked stall _ cpu <<<"$out"
  [ "$verdict" = "$expected" ] || { echo "the driver's verdict was \"$verdict\", not $expected: no figure" >&2; exit 1; }
  ours+=("$ms"); rss+=("$before $after $peak"); marks+=("$marked"); stalls+=("$stall"); cpus+=("$cpu")
  start=$(now_us); status=0
  xmllint "${lintargs[@]}" "$file" 2>/dev/null || status=$?
  [ "$status" = "$lintstatus" ] || { echo "xmllint ended with status $status, not $lintstatus: no figure" >&2; exit 1; }
  lint+=("$(( $(now_us) - start ))")
done
o=$(printf '%s\n' "${ours[@]}" | median)
l=$(printf '%s\n' "${lint[@]}" | median)
ms() { awk '{ printf "%.1f ", $1 / 1000 }'; }
echo "ours, command to verdict:  $o ms   (runs: ${ours[*]})"
[ "$kind" = late ] && echo "ours, to the line marked:  $(printf '%s\n' "${marks[@]}" | median) ms   (runs: ${marks[*]})"
echo "xmllint ${lintargs[*]} process: $(echo "$l" | ms)ms   (runs: $(printf '%s\n' "${lint[@]}" | ms))"
echo "ratio ours / xmllint:      $(awk -v o="$o" -v l="$l" 'BEGIN { printf "%.2f", o * 1000 / l }')"
echo "ours, longest stall:       $(printf '%s\n' "${stalls[@]}" | median) ms, worst $(printf '%s\n' "${stalls[@]}" | sort -n | tail -1) ms   (command's own CPU: ${cpus[*]} ms)"
echo "our RSS MB before / after / peak, last run: ${rss[-1]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
