#!/bin/bash
# The XML tree view's first freeze as the user meets it: under Xvfb with a window manager
# (openbox), the program started on a 10 MB XML file, Tools > XML opened from the keyboard,
# then the menu key "t" (Tree View...) pressed; from that key until the program is idle again
# with the whole tree shown. The window is pinged from outside all along (window_ping, over the
# window manager's ping protocol), so the longest unanswered ping is the longest stall as the
# window sees it, whatever caused it (to within the pause between pings, 20 ms: pings sent
# closer keep the program busy themselves; idle allows what they cost, measured before the key). A fresh program for each run (the first open in a
# process is the one timed), one warm-up run first; medians and the worst run close the run.
# Target: no stall over 60 ms.
# Usage: bench/xml_tree_view.sh [BUILD_DIR] [RUNS] [MB] [BASELINE_BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-7}; mb=${3:-10}; baseline=${4:-}
source "$here/gui_bench_lib.sh"
for t in Xvfb openbox xdotool; do
  command -v $t >/dev/null || { echo "xml_tree_view: $t is missing (apt-get install -y xvfb openbox xdotool)"; exit 2; }
done
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }
dir=$(mktemp -d)
# A display of its own: XML_TREE_DISPLAY, or a free number picked at random.
n=${XML_TREE_DISPLAY:-}
while [ -z "$n" ] || [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$(( 400 + RANDOM % 200 )); done
Xvfb :$n -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 & xp=$!
export DISPLAY=:$n; sleep 0.5
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm $xp 2>/dev/null; rm -rf "$dir"' EXIT
sleep 0.5
"$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb"
check_cpu_ns

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# run NAME PROGRAM: one open of the tree view, kept under NAME: "NAME: stall <longest ms> at <its
# start, ms after the key>, key to idle <ms>, cpu <ms from the key to idle, every thread>"; a run
# whose program ended, or that showed no tree window, is dropped.
run() {
  local name=$1 p pp key c0 allowed
  # A home and runtime folder of its own: no other running copy takes the file over.
  start_focused "$name" '^Velmorane' "$2" "$dir/big.xml" || return 0
  p=$run_pid
  xdotool key --window "$run_wid" alt+t; sleep 0.3; xdotool key x; sleep 0.3; quiet $p >/dev/null
  "$ping" "$run_wid" > "$dir/ping" & pp=$!
  allowed=$(pinged_allowance $p)
  key=$(now_ms); c0=$(cpu_ns $p); xdotool key t
  if settle "$name" $p 600 "$allowed" "the tree view"; then
    if xdotool search --name '^XML Tree View$' >/dev/null; then
      run_timed "$name" "$(awk -v n="$name" -v k="$key" -v q=$(( settled_ns / 1000000 )) -v cpu=$(( (settled_cpu - c0) / 1000000 )) \
        '$1 >= k - 2 && $1 <= q && $2 > m { m = $2; at = $1 - k } END { printf "%s: stall %.1f ms at %+d ms, key to idle %d ms, cpu %d ms\n", n, m, at, q - k, cpu }' "$dir/ping")"
    else
      run_dropped "$name" "no XML Tree View window"
    fi
  fi
  kill $pp; wait $pp 2>/dev/null || true
  stop_program
}
worst() { awk '{ print $3 }' "$dir/$1.runs" 2>/dev/null | sort -g | tail -1; }
report() {
  timed_any $1 || { echo "$1: no figure; $(tally $1)"; return; }
  echo "$1: longest stall median $(median_of $1 3) ms, worst $(worst $1) ms; key to idle median $(median_of $1 11) ms," \
    "cpu $(median_of $1 14) ms; $(tally $1)"
}
echo "file: $(stat -c %s "$dir/big.xml") bytes; load: $(cut -d' ' -f1-3 /proc/loadavg)"
run warm-up "$build/src/app/velmorane" >/dev/null   # cache, libraries
for _ in $(seq "$runs"); do
  run ours "$build/src/app/velmorane"
  [ -z "$baseline" ] || run baseline "$baseline/src/app/velmorane"
done
report ours
[ -z "$baseline" ] || report baseline
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
