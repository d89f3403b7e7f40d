#!/bin/bash
# The CPU a program spends sitting idle with its caret blinking: a page open in the real program
# under Xvfb, focused, and nothing touched; the CPU time of the process over SECS seconds, beside
# juffed on the same page in the same run. The pages are SIZES: 0 for a small page (40 lines of
# markup), a number for a one-line page of that many megabytes with the caret at its end (a
# blink must cost no more on a longer line). One warm-up run of each, then RUNS rounds taking
# turns; medians, the ratio to juffed and the load, for each size.
# Target: ours within 1.2x juffed's at every size, on a quiet machine and on a busy one.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [RUNS] [SECS] [BASELINE_BUILD_DIR] [SIZES ("0 10 60")]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; secs=${3:-20}; baseline=${4:-}; sizes=${5:-0 10 60}
source "$here/gui_bench_lib.sh"
need_programs idle_cpu "$build" "$baseline"
command -v juffed >/dev/null && peer=juffed || { peer=; echo "juffed is not installed (apt-get install -y juffed): no comparison"; }
top=$(mktemp -d); dir=$top
start_private_display || exit 2; xp=$xvfb_pid
current=
trap 'kill $current $xp 2>/dev/null; rm -rf "$top"' EXIT

# run NAME TITLE COMMAND...: one run, its CPU share kept under NAME.
run() {
  local name=$1
  start_focused "$@" || return 0
  local p=$run_pid; current=$p
  local t0 c0 t1 c1
  # On a long line the caret goes to its end, and the program is let settle there.
  [ "$mb" = 0 ] || { xdotool key End; quiet $p $(( mb * 5 < 60 ? 60 : mb * 5 )) >/dev/null; }
  t0=$(now_ns); c0=$(cpu_ns $p); sleep "$secs"; t1=$(now_ns); c1=$(cpu_ns $p)
  printf "%s: idle cpu %s %% (%s ms of CPU in %s s), load %s\n" "$name" \
    "$(echo "scale=4; ($c1 - $c0) * 100 / ($t1 - $t0)" | bc)" "$(( (c1 - c0) / 1000000 ))" "$secs" \
    "$(cut -d' ' -f1 /proc/loadavg)" | tee -a "$dir/$name.runs"
  stop_program
}
ours() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/page.html"; }
juffed_run() { run juffed "JuffEd" juffed "$dir/page.html"; }
median() {
  awk '{ print $4 }' "$dir/$1.runs" 2>/dev/null | sort -n \
    | awk '{ v[NR] = $1 } END { if (!NR) print "none"; else printf "%.4f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for mb in $sizes; do
  dir=$top/$mb; mkdir -p "$dir"
  if [ "$mb" = 0 ]; then
    for i in $(seq 40); do echo "<p class=\"row\" id=\"r$i\">Row $i &amp; <b>bold</b> text <!-- note --></p>"; done > "$dir/page.html"
    page="the small page"
  else
    LC_ALL=C awk -v bytes=$((mb * 1048576)) 'BEGIN { n = 0; for (i = 0; n < bytes; i++) {
      s = sprintf("<p class=\"row\" id=\"r%d\">Row %d &amp; <b>bold</b> text <!-- note --></p> ", i, i)
      printf "%s", s; n += length(s) } }' > "$dir/page.html"
    page="a one-line page of $mb MB"
  fi
  echo "== $page"
  take_turns "$runs" ours "${peer:+juffed_run}" "$runs runs of $secs s"
  for name in velmorane ${baseline:+baseline} $peer; do
    echo "$name: median idle cpu $(median $name) %; $(cat "$dir/$name.runs" 2>/dev/null | wc -l) runs timed, $(cat "$dir/$name.dropped" 2>/dev/null | wc -l) dropped"
  done
  [ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do
    a=$(median $name); b=$(median juffed)
    [ "$a" != none ] && [ "$b" != none ] && echo "$name against juffed: idle cpu $(echo "scale=2; $a / $b" | bc) x"
  done
  rm -f "$dir/page.html"
done
