#!/bin/bash
# A one-line 10 MB text file (no colouring) in the real program under Xvfb, beside juffed on
# the same file and beside our program on the same bytes named .html (coloured): once the
# window is open and quiet, the CPU share while it sits idle for 5 s (the caret blinking), the
# longest stretch its interface thread stayed busy in that time (a stall the user would feel),
# the CPU time of Ctrl+End until it is quiet again, and then one key typed at the end of the
# line: the time from the key until the program is quiet again (the line laid out anew and
# painted) and the CPU time it took.
# One warm-up run of each, then RUNS (5) runs taking turns; medians close the run.
# Usage: bench/long_line.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; baseline=${3:-}
source "$here/gui_bench_lib.sh"
need_programs long_line "$build" "$baseline"
command -v juffed >/dev/null && peer=juffed || { peer=; echo "juffed is not installed (apt-get install -y juffed): no comparison"; }
dir=$(mktemp -d)
start_private_display || exit 2; xp=$xvfb_pid
current=
trap 'kill $current $xp 2>/dev/null; rm -rf "$dir"' EXIT

awk 'BEGIN { n = 0; for (i = 0; n < 10485760; i++) {
  s = sprintf("<p class=\"row\" id=\"r%d\">Row %d &amp; <b>bold</b> text <!-- note --></p> ", i, i)
  printf "%s", s; n += length(s) } }' > "$dir/long.txt"
cp "$dir/long.txt" "$dir/long.html"

# idle PID: for 5 s, samples the interface thread's CPU every 10 ms; prints the process's CPU
# share in percent and the longest stretch (ms) of samples in which that thread ran 3/4 or more.
idle() {
  local t0 c0 t c tl cl busy=0 longest=0
  t0=$(now_ns); c0=$(cpu_ns "$1"); tl=$t0; cl=$(awk '{ print $1 }' /proc/$1/task/$1/schedstat)
  while :; do
    sleep 0.01; t=$(now_ns); c=$(awk '{ print $1 }' /proc/$1/task/$1/schedstat)
    if (( (c - cl) * 4 >= (t - tl) * 3 )); then busy=$((busy + t - tl)); else busy=0; fi
    (( busy > longest )) && longest=$busy
    tl=$t; cl=$c
    (( t - t0 < 5000000000 )) || break
  done
  echo "$(echo "scale=1; ($(cpu_ns "$1") - $c0) * 100 / ($t - $t0)" | bc) $((longest / 1000000))"
}
# run NAME TITLE COMMAND...: one run, one line kept under NAME.
run() {
  local name=$1 title=$2; shift 2
  local home; home=$(make_private_home)
  private_env "$home"; env "${private_vars[@]}" setsid "$@" >/dev/null 2>&1 & local p=$!; current=$p
  local wid=
  until wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) && [ -n "$wid" ]; do
    sleep 0.05
    if ! kill -0 $p 2>/dev/null; then
      echo "$name: dropped (the program ended before its window showed)" | tee -a "$dir/$name.dropped"
      rm -rf "$home"; return
    fi
  done
  # Focus once the file is in: a window focused while it is still loading may hand the focus
  # to no widget, and the keys then go nowhere.
  quiet $p >/dev/null
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  quiet $p >/dev/null
  local i; i=($(idle $p))
  local c0; c0=$(cpu_ns $p)
  xdotool key --window "$wid" ctrl+End
  local note=; [ "$(quiet $p 20)" != never ] || note=" (ctrl+end never quiet)"
  local c1; c1=$(cpu_ns $p)
  # A key through the X server as a user types it, to the window that has the focus.
  local k0 kc end; k0=$(now_ns); kc=$(cpu_ns $p)
  xdotool key x
  end=($(quiet $p 60))
  [ "${end[0]}" != never ] || { note="$note (key never quiet)"; end=($(now_ns) $(cpu_ns $p)); }
  printf "%s: idle cpu %s %%  longest busy %s ms  ctrl+end cpu %.3f s  key %.3f s  key cpu %.3f s%s\n" \
    "$name" "${i[0]}" "${i[1]}" "$(echo "($c1 - $c0) / 10^9" | bc -l)" \
    "$(echo "(${end[0]} - $k0) / 10^9" | bc -l)" "$(echo "(${end[1]} - $kc) / 10^9" | bc -l)" "$note" \
    | tee -a "$dir/$name.runs"
  kill $p 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $p 2>/dev/null || break; sleep 0.05; done
  kill -KILL $p 2>/dev/null || true; wait $p 2>/dev/null || true; rm -rf "$home"; sleep 0.3
}
ours() {
  run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/long.txt"
  [ "$1" != velmorane ] || run html "Velmorane" "$2/src/app/velmorane" "$dir/long.html"
}
juffed_run() { run juffed "JuffEd" juffed "$dir/long.txt"; }
median() {
  awk -v f="$1" '{ print $f }' "$dir/$2.runs" 2>/dev/null | sort -n \
    | awk '{ v[NR] = $1 } END { if (!NR) print "none"; else printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

take_turns "$runs" ours "${peer:+juffed_run}" "$runs runs"
for name in velmorane html ${baseline:+baseline} $peer; do
  echo "$name: median idle cpu $(median 4 "$name") %, longest busy $(median 8 "$name") ms," \
    "ctrl+end cpu $(median 12 "$name") s, key $(median 15 "$name") s (cpu $(median 19 "$name") s);" \
    "$(cat "$dir/$name.runs" 2>/dev/null | wc -l) runs timed, $(cat "$dir/$name.dropped" 2>/dev/null | wc -l) dropped"
done
# ratio A B: A's median key time and its CPU over B's.
ratio() {
  local a b; a=$(median 15 "$1"); b=$(median 15 "$2")
  [ "$a" != none ] && [ "$b" != none ] || { echo "$1 against $2: no ratio, a side has no timed run"; return; }
  echo "$1 against $2: key $(echo "scale=2; $a / $b" | bc) x, key cpu $(echo "scale=2; $(median 19 "$1") / $(median 19 "$2")" | bc) x"
}
ratio velmorane html
[ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do ratio $name juffed; done
