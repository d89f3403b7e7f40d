#!/bin/bash
# A Shift_JIS page whose characters are held in more than one of their codes (NEC's row 13,
# IBM's rows and NEC's copy of them), opened and saved in the program beside a plain kanji page
# of the same size: under Xvfb with openbox, the program started on the page, then Ctrl+End, a
# key typed and Ctrl+S. The open is timed from the start of the program until it is quiet
# (under 10 ms of CPU in 300 ms) with its CPU time, the save from its key the same way; the
# peak resident size once open. The saved page must be the page read and the key, byte for
# byte. One warm-up round is not counted. Pages from `shift_jis_pages` (built with the
# benches); with BASELINE set to another build's folder (say, of main), its program takes its
# turn in each round too.
# Usage: bench/twin_codes.sh [BUILD_DIR] [RUNS] [SIZE_MB]   (build/ beside this folder, 3, 20)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; mb=${3:-20}
source "$here/gui_bench_lib.sh"
need_programs twin_codes "$build" ${BASELINE:-}
check_cpu_ns
command -v openbox >/dev/null || { echo "twin_codes: openbox is missing (apt-get install -y openbox)"; exit 2; }
[ -x "$build/bench/shift_jis_pages" ] || { echo "no $build/bench/shift_jis_pages: build that target"; exit 2; }

dir=$(mktemp -d)
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm $xp 2>/dev/null; rm -rf "$dir"' EXIT
sleep 0.5
"$build/bench/shift_jis_pages" "$dir" "$mb"

secs() { echo "scale=2; $1 / 10^9" | bc; }

# open_and_save NAME BUILD PAGE: one open and save of a copy of $dir/PAGE; prints one line, or
# why the run was dropped (the program ended, was not quiet, or saved something else).
open_and_save() {
  local name=$1-${3%.html} program=$2/src/app/velmorane page=$3 t0 w c0 line
  cp "$dir/$page" "$dir/run.html"
  run_home=$(make_private_home); private_env "$run_home"
  t0=$(now_ns)
  env "${private_vars[@]}" setsid "$program" "$dir/run.html" >/dev/null 2>&1 & run_pid=$!
  until w=$(xdotool search --onlyvisible --name Velmorane 2>/dev/null | head -1) && [ -n "$w" ]; do
    sleep 0.01
    running $run_pid || { run_dropped "$name" "ended before its window showed"; rm -rf "$run_home"; return; }
  done
  if settle "$name" $run_pid 600 "" open; then
    line=$(printf "%s: open %s s cpu %s s, peak RSS %s MB," "$name" "$(secs $(( settled_ns - t0 )))" \
      "$(secs $settled_cpu)" "$(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 ))")
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool mousemove --window "$w" 500 350 click 1; quiet $run_pid 60 >/dev/null
    xdotool key --clearmodifiers ctrl+End; xdotool type --delay 0 x; quiet $run_pid 60 >/dev/null
    c0=$(cpu_ns $run_pid); t0=$(now_ns)
    xdotool key --clearmodifiers ctrl+s
    if settle "$name" $run_pid 600 "" save; then
      line+=$(printf " save %s s cpu %s s" "$(secs $(( settled_ns - t0 )))" "$(secs $(( settled_cpu - c0 )))")
      if { cat "$dir/$page"; printf x; } | cmp -s - "$dir/run.html"; then run_timed "$name" "$line, as read"
      else run_dropped "$name" "the saved page is not the page read and the key"; fi
    fi
  fi
  stop_program; rm -f "$dir/run.html"
}

# both NAME BUILD: the plain page, then the mixed one.
both() { open_and_save "$1" "$2" plain.html; open_and_save "$1" "$2" mixed.html; }

baseline=${BASELINE:-}
echo "$(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
take_turns "$runs" both "" "$mb MB pages"
