#!/bin/bash
# Validate XML as the user meets it: under Xvfb with a window manager (openbox), the program
# started on a 10 MB XML file, Tools > XML opened from the keyboard, then the menu key "v"
# (Validate XML...) pressed; from that key until the program is idle again with the verdict
# shown (and, for a file that breaks late, its failing line marked in the editor), with the CPU
# time the whole process took meanwhile (the check runs on a worker thread). The main window is
# pinged from outside all along (window_ping, every 20 ms), so the longest unanswered ping is the
# longest stall as the window sees it; idle allows the CPU the pings themselves cost, measured
# before the key. The program's peak resident memory is taken from the key
# on (its peak is reset just before). Each round runs ours, the baseline build (when given)
# and `xmllint --noout` (--valid with "dtd") on the same file, so that a change in the machine's
# load falls on all of them; one warm-up round first; medians and the worst run close the run.
# Targets: no stall over 100 ms; key to idle <= 1.1 x xmllint's time; peak <= 1.2 x xmllint's.
# Usage: bench/xml_validation_ui.sh [BUILD_DIR] [RUNS] [MB] [plain|dtd|late] [BASELINE_BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; mb=${3:-10}; kind=${4:-dtd}; baseline=${5:-}
source "$here/gui_bench_lib.sh"
for t in Xvfb openbox xdotool xmllint; do
  command -v $t >/dev/null || { echo "xml_validation_ui: $t is missing (apt-get install -y xvfb openbox xdotool libxml2-utils)"; exit 2; }
done
[ -x /usr/bin/time ] || { echo "xml_validation_ui: /usr/bin/time is missing (apt-get install -y time)"; exit 2; }
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }
dir=$(mktemp -d)
n=${XML_UI_DISPLAY:-}
while [ -z "$n" ] || [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$(( 400 + RANDOM % 200 )); done
Xvfb :$n -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 & xp=$!
export DISPLAY=:$n; sleep 0.5
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm $xp 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
sleep 0.5
lintargs=(--noout)
case $kind in
  dtd) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" dtd; lintargs+=(--valid) ;;
  late) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" late ;;
  *) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" ;;
esac

check_cpu_ns
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# idle PID: waits until PID is quiet; prints when that stretch began (ms).
idle() { local q; q=($(quiet "$1")); echo $(( q[0] / 1000000 )); }
# run PROGRAM: one validation; prints "<longest stall ms> <key to idle ms> <stall's start ms after
# the key> <peak MB> <CPU ms from the key to idle, every thread>".
run() {
  local home=$dir/home.$RANDOM p w pp key c0 end quiet peak allowed
  mkdir -p "$home/run"; chmod 700 "$home/run"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run VELMORANE_HOME=$home/v "$1" "$dir/big.xml" >/dev/null 2>&1 & p=$!
  until w=$(xdotool search --onlyvisible --name '^Velmorane' 2>/dev/null | head -1) && [ -n "$w" ]; do sleep 0.05; done
  idle $p >/dev/null
  xdotool key --window "$w" alt+t; sleep 0.3; xdotool key x; sleep 0.3; idle $p >/dev/null
  "$ping" "$w" > "$dir/ping" & pp=$!
  allowed=$(pinged_allowance $p)
  echo 5 > /proc/$p/clear_refs   # the peak starts again from here
  key=$(now_ms); c0=$(cpu_ns $p); xdotool key v
  end=($(quiet $p "" "$allowed")); quiet=$(( end[0] / 1000000 ))
  peak=$(awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' /proc/$p/status)
  kill $pp; wait $pp 2>/dev/null || true
  xdotool search --name '^XML Parser$' >/dev/null || echo "run: no XML Parser window" >&2
  kill $p; wait $p 2>/dev/null || true
  awk -v k="$key" -v q="$quiet" -v pk="$peak" -v cpu=$(( (end[1] - c0) / 1000000 )) '$1 >= k - 2 && $1 <= q && $2 > m { m = $2; at = $1 - k } END { printf "%.1f %d %+d %s %s\n", m, q - k, at, pk, cpu }' "$dir/ping"
}
# lint: one xmllint process; prints "<ms> <peak MB> <CPU ms>".
lint() {
  /usr/bin/time -f "%e %M %U %S" -o "$dir/lint.time" xmllint "${lintargs[@]}" "$dir/big.xml" 2>/dev/null || true
  tail -1 "$dir/lint.time" | awk '{ printf "%d %.0f %d\n", $1 * 1000, $2 / 1024, ($3 + $4) * 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
col() { printf '%s\n' "${@:2}" | awk -v c="$1" '{ print $c }'; }
report() {
  local name=$1; shift
  printf '%s: longest stall median %s ms, worst %s ms; key to idle median %s ms, cpu %s ms; peak median %s MB   (stall@ms after key: %s)\n' "$name" \
    "$(col 1 "$@" | median)" "$(col 1 "$@" | sort -n | tail -1)" "$(col 2 "$@" | median)" "$(col 5 "$@" | median)" "$(col 4 "$@" | median)" \
    "$(printf '%s\n' "$@" | awk '{ printf "%s@%s ", $1, $3 }')"
}
echo "file: $(stat -c %s "$dir/big.xml") bytes ($kind); load: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$build/src/app/velmorane" >/dev/null; lint >/dev/null   # warm-up: cache, libraries
ours=(); base=(); lints=()
for _ in $(seq "$runs"); do
  ours+=("$(run "$build/src/app/velmorane")")
  [ -n "$baseline" ] && base+=("$(run "$baseline/src/app/velmorane")")
  lints+=("$(lint)")
done
report ours "${ours[@]}"
[ -n "$baseline" ] && report baseline "${base[@]}"
l=$(col 1 "${lints[@]}" | median); lp=$(col 2 "${lints[@]}" | median); lc=$(col 3 "${lints[@]}" | median)
echo "xmllint ${lintargs[*]}: median ${l} ms, cpu ${lc} ms, peak ${lp} MB   (runs: $(col 1 "${lints[@]}" | tr '\n' ' '))"
o=$(col 2 "${ours[@]}" | median); op=$(col 4 "${ours[@]}" | median); oc=$(col 5 "${ours[@]}" | median)
echo "ours / xmllint: time $(awk -v o="$o" -v l="$l" 'BEGIN { printf "%.2f", o / l }'), cpu $(awk -v o="$oc" -v l="$lc" 'BEGIN { printf "%.2f", o / l }'), peak $(awk -v o="$op" -v l="$lp" 'BEGIN { printf "%.2f", o / l }')"
if [ -n "$baseline" ]; then
  b=$(col 2 "${base[@]}" | median); bp=$(col 4 "${base[@]}" | median)
  echo "baseline / xmllint: time $(awk -v o="$b" -v l="$l" 'BEGIN { printf "%.2f", o / l }'), peak $(awk -v o="$bp" -v l="$lp" 'BEGIN { printf "%.2f", o / l }')"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
