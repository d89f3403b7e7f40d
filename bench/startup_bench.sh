#!/bin/bash
# Times the real program under Xvfb: window mapped and ready (idle), CPU time by then and peak
# RSS, with a small page and with a 10 MB page; the small page also in juffed, a Debian Qt
# editor, in the same run for a ratio that holds across machines. Each run has private
# temporary and runtime folders, so no program hands its file to an instance already running
# on the machine; a run that ends before its window shows is counted as dropped. A second build (say, of the
# main branch) times the small page too, for a before/after in one run. The small-page runs of
# the programs take turns, so that a change in the machine's load falls on all of them.
# Ready is when the program went quiet (gui_bench_lib.sh's quiet(): under 10 ms of CPU in 300
# ms, so a blinking caret counts as idle). Waiting instead for 30 samples in a row without a
# tick of CPU never ended on the 10 MB page, whose window takes the focus and blinks: on a busy
# machine 30 samples took longer than the few milliseconds a second of a blink take to add a tick.
# Usage: bench/startup_bench.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
# (BUILD_DIR defaults to build/ beside this folder).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; baseline=${3:-}
program=$build/src/app/velmorane
for p in "$program" ${baseline:+"$baseline/src/app/velmorane"}; do
  [ -x "$p" ] || { echo "no program at $p: build it first"; exit 2; }
done
for t in Xvfb xdotool bc; do
  command -v $t >/dev/null || { echo "startup_bench: $t is missing (apt-get install -y xvfb xdotool bc)"; exit 2; }
done
source "$here/gui_bench_lib.sh"
dir=$(mktemp -d)
start_private_display || exit 2; xp=$xvfb_pid
trap 'kill $xp 2>/dev/null; rm -rf "$dir"' EXIT
printf '<html>\n<head><title>Small</title></head>\n<body>\n<p>A small page.</p>\n</body>\n</html>\n' > "$dir/small.html"
line='<p class="row">Some text of a page, caf&eacute; &amp; more</p>'
yes "$line" | head -c $((10 * 1024 * 1024)) > "$dir/big.html"

# run NAME TITLE COMMAND...: one start under a private home: when its window showed, when it
# was then ready, its CPU time by then and its peak RSS, kept under NAME; or why it was dropped.
run() {
  local name=$1 title=$2 home p t0 t1 rss; shift 2
  home=$(make_private_home); private_env "$home"
  t0=$(now_ns)
  env "${private_vars[@]}" "$@" >/dev/null 2>&1 & p=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    sleep 0.01
    if ! running $p; then
      local status=0; wait $p || status=$?
      run_dropped "$name" "the program ended with status $status before its window showed"; rm -rf "$home"; return
    fi
  done
  t1=$(now_ns)
  if settle "$name" $p 600; then
    rss=$(awk '/VmHWM/ { print $2 }' /proc/$p/status)
    run_timed "$name" "$(printf "%s: window %.3f s  ready %.3f s  cpu %.3f s  peak RSS %d MB" "$name" \
      "$(echo "($t1 - $t0) / 10^9" | bc -l)" "$(echo "($settled_ns - $t0) / 10^9" | bc -l)" \
      "$(echo "$settled_cpu / 10^9" | bc -l)" $((rss / 1024)))"
  fi
  kill $p 2>/dev/null || true; wait $p 2>/dev/null || true; rm -rf "$home"; sleep 0.3
}
# Fields of a run's line: ready 6, cpu 9, peak RSS 13.
summary() {
  echo "$1: median ready $(median_of "$1" 6) s, cpu $(median_of "$1" 9) s; peak RSS up to" \
    "$(awk '{ if ($13 > m) m = $13 } END { print m + 0 }' "$dir/$1.runs" 2>/dev/null) MB; $(tally "$1")"
}

command -v juffed >/dev/null && peer=juffed || { peer=; echo "juffed is not installed (apt-get install -y juffed): no comparison"; }
echo "small page:"
for i in $(seq "$runs"); do
  run velmorane "Velmorane" "$program" "$dir/small.html"
  if [ -n "$baseline" ]; then run baseline "Velmorane" "$baseline/src/app/velmorane" "$dir/small.html"; fi
  if [ -n "$peer" ]; then run juffed "JuffEd" juffed "$dir/small.html"; fi
done
for name in velmorane ${baseline:+baseline} $peer; do summary $name; done
[ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do
  say_ratio "$name against juffed" "$name" juffed 6 ready; say_ratio "$name against juffed" "$name" juffed 9 cpu
done
echo "10 MB page:"
for i in $(seq "$runs"); do run big "Velmorane" "$program" "$dir/big.html"; done
summary big
