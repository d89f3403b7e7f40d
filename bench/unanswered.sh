#!/bin/bash
# How long a large page of short lines leaves the window unanswered: under Xvfb with openbox the
# program is started on the page and then runs Replace All of a word on every line (Ctrl+H, the
# word, Alt+P, its replacement, Alt+A). `window_ping` pings the main window every 20 ms all
# along; a step's stall is its longest ping round trip, from the window's first showing for the
# open and from the key for Replace All, each step timed until the program is quiet again, with
# the process's own CPU time (ended threads included). Replace All's result is saved (Ctrl+S) and
# compared with sed's. With PERF=1 the open runs under `perf record` with call graphs, its
# report left as perf-open-<MB>.txt in OUT (default /tmp/unanswered). MEMORY_LIMIT (8G) caps the
# program through a memory cgroup (v1 or v2) of the bench's own when the machine has one, removed
# at the end however the bench ends.
# Usage: bench/unanswered.sh [BUILD_DIR] [RUNS] [SIZES_MB] [STEPS]
# (BUILD_DIR: build/ beside this folder; RUNS 1; SIZES_MB "100 200"; STEPS "open replace").
# Pages go to OUT and are removed at the end. Give the load with the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-1}; sizes=${3:-100 200}; steps=${4:-open replace}
out=${OUT:-/tmp/unanswered}
source "$here/gui_bench_lib.sh"
need_programs unanswered "$build"
command -v openbox >/dev/null || { echo "unanswered: openbox is missing (apt-get install -y openbox)"; exit 2; }
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }

source "$here/memory_group.sh"

mkdir -p "$out"; dir=$out
run_pid= run_home= pp= perfpid= wm= xp= group=
# The program and its probes end before the window manager and the X server they talk to; the
# group goes last, once the program that may still be in it (a run stopped short) is gone; no
# failure on the way (errexit holds in a trap too) skips it.
trap 'set +e; end_processes ${pp:-} ${perfpid:-} ${run_pid:-}; end_processes ${wm:-} ${xp:-}
      rm -f "$out"/page.html "$out"/run.html "$out"/sed.html "$out"/ping "$out"/*.runs "$out"/*.dropped
      [ -z "${run_home:-}" ] || rm -rf "$run_home"; remove_memory_group' EXIT
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
make_memory_group unanswered "${MEMORY_LIMIT:-8G}"
sleep 0.5

# page MB: $out/page.html of lines of about 80 bytes, each with the word "request" once.
page() {
  awk -v bytes=$(( $1 * 1000000 )) 'BEGIN {
    print "<html><body><pre>"
    for (n = 0; total < bytes; n++) {
      r = sprintf("<p id=\"%d\">line %d: request %d served in %d ms</p>", n, n, n * 7, n % 97)
      print r; total += length(r) + 1
    }
    print "</pre></body></html>"
  }' > "$out/page.html"
}

# CPU time of the whole process in ns, ended threads included.
cpu_total() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"; }
stall() { awk -v a="$1" -v b="$2" '$1 >= a && $1 <= b && $2 > m { m = $2 } END { printf "%.0f", m }' "$out/ping"; }
ms() { echo $(( $1 / 1000000 )); }
secs() { echo "scale=2; $1 / 10^9" | bc; }

# settled PID: waits until PID has used under 50 ms of CPU in a second (under load a busy
# program can go without a processor for the 300 ms `quiet` waits for); prints when that quiet
# second began, in ns, "never" after 15 minutes, or "gone" once PID has ended.
settled() {
  local t0 t c; t0=$(now_ns)
  while :; do
    running "$1" || { echo gone; return; }
    t=$(now_ns); c=$(cpu_total "$1"); sleep 1
    running "$1" || { echo gone; return; }
    if (( $(cpu_total "$1") - c < 50000000 )); then echo "$t"; return; fi
    (( t - t0 < 900000000000 )) || { echo never; return; }
  done
}

# report NAME T0 C0 FROM: "NAME wall cpu stall" up to when the program has settled again; false,
# the run dropped, when it never did or ended.
report() {
  local end; end=($(settled $run_pid))
  case ${end[0]} in
    never) run_dropped "$mb MB" "$1: not settled within 15 minutes"; return 1 ;;
    gone) run_dropped "$mb MB" "$1: the program ended"; return 1 ;;
  esac
  line+=$(printf " %s %s s cpu %s s stall %s ms;" "$1" "$(secs $(( end[0] - $2 )))" \
    "$(secs $(( $(cpu_total $run_pid) - $3 )))" "$(stall $(ms $4) $(ms ${end[0]}))")
}

# steps W: the steps after the open on the window W, each added to $line; false when one failed.
steps() {
  if [[ " $steps " == *" replace "* ]]; then
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool mousemove --window "$1" 500 350 click 1; quiet $run_pid 60 >/dev/null
    xdotool key ctrl+h; sleep 0.5
    xdotool type --delay 0 request; xdotool key alt+p; xdotool type --delay 0 answer
    local c0 k0; c0=$(cpu_total $run_pid); k0=$(now_ns)
    xdotool key alt+a
    report replace "$k0" "$c0" "$k0" || return 1
    xdotool key Escape; sleep 0.3; xdotool key ctrl+s; quiet $run_pid 120 >/dev/null
    sed 's/request/answer/g' "$out/page.html" > "$out/sed.html"
    cmp -s "$out/sed.html" "$out/run.html" || { run_dropped "$mb MB" "Replace All's page, saved, is not sed's"; return 1; }
    line+=" equal to sed;"
  fi
  line+=" peak RSS $(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 )) MB"
}

# stopped_perf: ends the open's perf record, if one runs, and leaves its report.
stopped_perf() {
  [ -n "$perfpid" ] || return 0
  kill -INT $perfpid; wait $perfpid 2>/dev/null || true; perfpid=
  perf report -i "$out/perf-open-$mb.data" --no-children --percent-limit 1 --stdio 2>/dev/null \
    > "$out/perf-open-$mb.txt" || true
  rm -f "$out/perf-open-$mb.data"
}

run() {
  local w t0 shown
  cp "$out/page.html" "$out/run.html"
  run_home=$(make_private_home); private_env "$run_home"
  t0=$(now_ns)
  env "${private_vars[@]}" setsid "$build/src/app/velmorane" "$out/run.html" >/dev/null 2>&1 & run_pid=$!
  [ -z "$group" ] || echo $run_pid > "$group/cgroup.procs"
  if [ "${PERF:-}" = 1 ]; then
    perf record -q -g --call-graph dwarf,16384 -F 250 -p $run_pid -o "$out/perf-open-$mb.data" 2>/dev/null &
    perfpid=$!
  fi
  until w=$(xdotool search --onlyvisible --name Velmorane 2>/dev/null | head -1) && [ -n "$w" ]; do
    sleep 0.01
    running $run_pid || { run_dropped "$mb MB" "the program ended before its window showed"; exit 1; }
  done
  shown=$(now_ns)
  "$ping" "$w" 20 > "$out/ping" & pp=$!
  line="$mb MB:"
  if report open "$t0" 0 "$shown"; then stopped_perf; ! steps "$w" || run_timed "$mb MB" "$line"; fi
  stopped_perf
  kill $pp 2>/dev/null; wait $pp 2>/dev/null || true; pp=
  kill $run_pid 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $run_pid 2>/dev/null || break; sleep 0.05; done
  kill -KILL $run_pid 2>/dev/null || true; wait $run_pid 2>/dev/null || true; run_pid=
  rm -rf "$run_home" "$out/run.html" "$out/sed.html"; run_home=; sleep 0.3
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
for mb in $sizes; do
  page "$mb"
  for i in $(seq "$runs"); do run; done
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
