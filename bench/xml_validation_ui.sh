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
# xmllint's exit status on the file: 1 where it breaks.
lintargs=(--noout); lintstatus=0
case $kind in
  dtd) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" dtd; lintargs+=(--valid) ;;
  late) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" late; lintstatus=1 ;;
  *) "$build/bench/xml_validation_driver" --write "$dir/big.xml" "$mb" ;;
esac

check_cpu_ns
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# run NAME PROGRAM: one validation, kept under NAME: "NAME: stall <longest ms> at <its start, ms
# after the key>, key to idle <ms>, peak <MB>, cpu <ms from the key to idle, every thread>"; a run
# whose program ended, or that showed no XML Parser window, is dropped.
run() {
  local name=$1 p pp key c0 peak allowed
  # A home and runtime folder of its own: no other running copy takes the file over.
  start_focused "$name" '^Velmorane' "$2" "$dir/big.xml" || return 0
  p=$run_pid
  xdotool key --window "$run_wid" alt+t; sleep 0.3; xdotool key x; sleep 0.3; quiet $p >/dev/null
  "$ping" "$run_wid" > "$dir/ping" & pp=$!
  allowed=$(pinged_allowance $p)
  echo 5 > /proc/$p/clear_refs 2>/dev/null || true   # the peak starts again from here
  key=$(now_ms); c0=$(cpu_ns $p); xdotool key v
  if settle "$name" $p 600 "$allowed" "the validation"; then
    peak=$(awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' /proc/$p/status)
    if xdotool search --name '^XML Parser$' >/dev/null; then
      run_timed "$name" "$(awk -v n="$name" -v k="$key" -v q=$(( settled_ns / 1000000 )) -v pk="$peak" -v cpu=$(( (settled_cpu - c0) / 1000000 )) \
        '$1 >= k - 2 && $1 <= q && $2 > m { m = $2; at = $1 - k } END { printf "%s: stall %.1f ms at %+d ms, key to idle %d ms, peak %s MB, cpu %d ms\n", n, m, at, q - k, pk, cpu }' "$dir/ping")"
    else
      run_dropped "$name" "no XML Parser window"
    fi
  fi
  kill $pp; wait $pp 2>/dev/null || true
  stop_program
}
# lint: one xmllint process, kept under xmllint: "xmllint: <ms> ms, peak <MB> MB, cpu <ms> ms"; a
# run that ended otherwise than xmllint does on this file is dropped.
lint() {
  /usr/bin/time -f "%e %M %U %S %x" -o "$dir/lint.time" xmllint "${lintargs[@]}" "$dir/big.xml" 2>/dev/null || true
  local got; got=$(tail -1 "$dir/lint.time")
  if [ "$(echo "$got" | awk '{ print $5 }')" = "$lintstatus" ]; then
    run_timed xmllint "$(echo "$got" | awk '{ printf "xmllint: %d ms, peak %.0f MB, cpu %d ms\n", $1 * 1000, $2 / 1024, ($3 + $4) * 1000 }')"
  else
    run_dropped xmllint "it ended with \"$(head -1 "$dir/lint.time")\", not status $lintstatus"
  fi
}
# Fields: ours' stall 3, key to idle 11, peak 14, cpu 17; xmllint's time 2, peak 5, cpu 8.
worst() { awk '{ print $3 }' "$dir/$1.runs" 2>/dev/null | sort -g | tail -1; }
report() {
  timed_any $1 || { echo "$1: no figure; $(tally $1)"; return; }
  echo "$1: longest stall median $(median_of $1 3) ms, worst $(worst $1) ms; key to idle median $(median_of $1 11) ms," \
    "cpu $(median_of $1 17) ms; peak median $(median_of $1 14) MB; $(tally $1)"
}
echo "file: $(stat -c %s "$dir/big.xml") bytes ($kind); load: $(cut -d' ' -f1-3 /proc/loadavg)"
run warm-up "$build/src/app/velmorane" >/dev/null; lint >/dev/null   # cache, libraries
rm -f "$dir"/*.runs "$dir"/*.dropped
for _ in $(seq "$runs"); do
  run ours "$build/src/app/velmorane"
  [ -z "$baseline" ] || run baseline "$baseline/src/app/velmorane"
  lint
done
report ours
[ -z "$baseline" ] || report baseline
echo "xmllint ${lintargs[*]}: median $(median_of xmllint 2) ms, cpu $(median_of xmllint 8) ms, peak $(median_of xmllint 5) MB; $(tally xmllint)"
for name in ours ${baseline:+baseline}; do
  say_ratio "$name / xmllint" $name xmllint 11:2 time; say_ratio "$name / xmllint" $name xmllint 17:8 cpu
  say_ratio "$name / xmllint" $name xmllint 14:5 peak
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
