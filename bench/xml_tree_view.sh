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
# idle PID: waits until PID is quiet; prints when that stretch began (ms).
idle() { local q; q=($(quiet "$1")); echo $(( q[0] / 1000000 )); }
# run PROGRAM: one open of the tree view; prints "<longest stall ms> <key to idle ms> <stall's
# start ms after the key> <CPU ms from the key to idle, every thread>".
run() {
  local home=$dir/home.$RANDOM p w pp key c0 end quiet allowed
  mkdir -p "$home/run"; chmod 700 "$home/run"
  # A runtime folder of its own: no other running copy takes the file over.
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run VELMORANE_HOME=$home/v "$1" "$dir/big.xml" >/dev/null 2>&1 & p=$!
  until w=$(xdotool search --onlyvisible --name '^Velmorane' 2>/dev/null | head -1) && [ -n "$w" ]; do sleep 0.05; done
  idle $p >/dev/null
  xdotool key --window "$w" alt+t; sleep 0.3; xdotool key x; sleep 0.3; idle $p >/dev/null
  "$ping" "$w" > "$dir/ping" & pp=$!
  allowed=$(pinged_allowance $p)
  key=$(now_ms); c0=$(cpu_ns $p); xdotool key t
  end=($(quiet $p "" "$allowed")); quiet=$(( end[0] / 1000000 ))
  kill $pp; wait $pp 2>/dev/null || true
  xdotool search --name '^XML Tree View$' >/dev/null || echo "run: no tree window" >&2
  kill $p; wait $p 2>/dev/null || true
  awk -v k="$key" -v q="$quiet" -v cpu=$(( (end[1] - c0) / 1000000 )) '$1 >= k - 2 && $1 <= q && $2 > m { m = $2; at = $1 - k } END { printf "%.1f %d %+d %s\n", m, q - k, at, cpu }' "$dir/ping"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {
  local name=$1; shift
  printf '%s: longest stall median %s ms, worst %s ms; key to idle median %s ms, cpu %s ms   (stalls, at ms after the key: %s)\n' "$name" \
    "$(printf '%s\n' "$@" | awk '{ print $1 }' | median)" "$(printf '%s\n' "$@" | awk '{ print $1 }' | sort -n | tail -1)" \
    "$(printf '%s\n' "$@" | awk '{ print $2 }' | median)" "$(printf '%s\n' "$@" | awk '{ print $4 }' | median)" \
    "$(printf '%s\n' "$@" | awk '{ printf "%s@%s ", $1, $3 }')"
}
echo "file: $(stat -c %s "$dir/big.xml") bytes; load: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$build/src/app/velmorane" >/dev/null   # warm-up: cache, libraries
ours=(); base=()
for _ in $(seq "$runs"); do
  ours+=("$(run "$build/src/app/velmorane")")
  [ -n "$baseline" ] && base+=("$(run "$baseline/src/app/velmorane")")
done
report ours "${ours[@]}"
[ -n "$baseline" ] && report baseline "${base[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
