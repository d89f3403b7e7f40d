#!/bin/bash
# Usage: bench/time_open.sh RUNS TITLE_REGEX -- COMMAND [ARGS...]
# Times a GUI program as a user sees it, on a private X display: seconds until a visible window
# whose title matches TITLE_REGEX is mapped, seconds until the process then goes idle (no CPU
# for 300 ms), the CPU time its threads took by then (steadier than the clock on a busy
# machine), and its peak RSS. One line per run. Time another editor in the same call of a
# script to compare: figures differ between machines, ratios hold better.
# Each run gets its own home, temporary and runtime folders: an editor that looks there for a
# running instance of itself (a local socket or lock file in TMPDIR) would otherwise hand its
# file to one started by someone else on the machine and quit. A run whose program ends
# before it is idle prints "run N: dropped" with the reason, never a timing.
set -u
runs=$1; pat=$2; shift 2; [ "${1:-}" = "--" ] && shift
for t in Xvfb xdotool bc; do
  command -v $t >/dev/null || { echo "time_open: $t is missing (apt-get install -y xvfb xdotool bc)"; exit 2; }
done
source "$(dirname "$0")/gui_bench_lib.sh"
start_private_display || exit 2; xp=$xvfb_pid
trap 'kill $xp 2>/dev/null' EXIT
now() { date +%s.%N; }
cpu() { awk '{print $14+$15}' /proc/$1/stat 2>/dev/null; }
# Nanoseconds on a CPU, all live threads.
for i in $(seq "$runs"); do
  home=$(make_private_home)
  t0=$(now)
  private_env "$home"; env "${private_vars[@]}" "$@" >/dev/null 2>&1 & p=$!
  until xdotool search --onlyvisible --name "$pat" >/dev/null 2>&1; do
    sleep 0.01
    if ! kill -0 $p 2>/dev/null; then
      wait $p; echo "run $i: dropped (the program ended with status $? before its window showed)"
      rm -rf "$home"; continue 2
    fi
  done
  t1=$(now); ti=$t1; last=$(cpu $p); still=0
  while [ $still -lt 30 ] && running $p; do sleep 0.01; c=$(cpu $p)
    if [ "$c" = "$last" ]; then still=$((still+1)); else still=0; last=$c; ti=$(now); fi; done
  rss=$(awk '/VmHWM/{print $2}' /proc/$p/status 2>/dev/null); ns=$(cpu_ns $p)
  if ! running $p || [ -z "$rss" ]; then
    status=0; wait $p || status=$?
    echo "run $i: dropped (the program ended with status $status before it was idle)"
    rm -rf "$home"; continue
  fi
  printf "window %.3f s  ready %.3f s  cpu %.3f s  peak RSS %d MB\n" "$(echo "$t1-$t0" | bc)" "$(echo "$ti-$t0" | bc)" \
    "$(echo "$ns / 1000000000" | bc -l)" $((rss/1024))
  kill $p; wait $p 2>/dev/null; rm -rf "$home"; sleep 0.3
done
