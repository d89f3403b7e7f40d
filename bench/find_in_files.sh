#!/bin/bash
# Find in files against grep on a tree of at least 50,000 real files (copies of the installed
# documentation), warm cache. One uncounted warm-up run of each, then RUNS rounds taking turns
# (who goes first changes each round); medians of wall and CPU time (user + system, all
# threads), and our ratios to grep. With BASELINE (another build's driver, say of main) it
# takes its turn too, for a before/after in one run. The load is printed at start and end.
# Usage: bench/find_in_files.sh [BUILD_DIR] [TERM] [TREE] [RUNS] [BASELINE_DRIVER]
set -eu
build=${1:-$(dirname "$0")/../build}; term=${2:-copyright}; tree=${3:-/tmp/vm-find-tree}
runs=${4:-7}; baseline=${5:-}
driver=$build/bench/find_in_files_driver
[ -x "$driver" ] || { echo "no driver at $driver: build find_in_files_driver first"; exit 2; }
if [ ! -d "$tree" ] || [ "$(find "$tree" -type f | wc -l)" -lt 50000 ]; then
  rm -rf "$tree"; mkdir -p "$tree"
  i=0
  while [ "$(find "$tree" -type f | wc -l)" -lt 50000 ]; do
    cp -a /usr/share/doc "$tree/copy$i"; i=$((i + 1))
  done
fi
echo "tree: $tree, $(find "$tree" -type f | wc -l) files; locale: ${LC_ALL:-${LANG:-C}}; $(nproc) CPUs"
echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"

names=(grep ours); cmds=(grep "$driver")
[ -n "$baseline" ] && { names+=(baseline); cmds+=("$baseline"); }
n=${#names[@]}
declare -A wall cpu
# one I: prints "wall cpu" in seconds for one run of program I (grep takes the term first). A run
# that fails (grep finds nothing or errs, the driver does not end well) ends the bench: no figure.
one() {
  local TIMEFORMAT='%R %U %S' t status=0
  if [ "$1" -eq 0 ]; then
    t=$( { time grep -rliF -- "$term" "$tree" >/dev/null 2>&1; } 2>&1 ) || status=$?
  else
    t=$( { time "${cmds[$1]}" "$tree" "$term" >/dev/null 2>&1; } 2>&1 ) || status=$?
  fi
  (( status == 0 )) || { echo "${names[$1]}: ended with status $status: no figure" >&2; exit 1; }
  echo "$t" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}
for i in $(seq 0 $((n - 1))); do one "$i" >/dev/null; done   # warm the cache
for r in $(seq 0 $((runs - 1))); do
  for k in $(seq 0 $((n - 1))); do
    i=$(( (r + k) % n ))
    read -r w c < <(one "$i") || exit 1
    wall[$i]+="$w "; cpu[$i]+="$c "
  done
done
echo "load at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { tr ' ' '\n' | grep . | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }
gw=$(echo "${wall[0]}" | median); gc=$(echo "${cpu[0]}" | median)
printf "%-9s %8s %12s %8s %12s %7s %7s\n" "" wall_s "(spread)" cpu_s "(spread)" "wall/g" "cpu/g"
for i in $(seq 0 $((n - 1))); do
  w=$(echo "${wall[$i]}" | median); c=$(echo "${cpu[$i]}" | median)
  printf "%-9s %8s %12s %8s %12s %7.2f %7.2f\n" "${names[$i]}" "$w" "($(echo "${wall[$i]}" | spread))" \
    "$c" "($(echo "${cpu[$i]}" | spread))" "$(echo "$w / $gw" | bc -l)" "$(echo "$c / $gc" | bc -l)"
done
echo "files found: ours $("$driver" "$tree" "$term"); grep (binary files too) $(grep -rliF -- "$term" "$tree" | wc -l)"
