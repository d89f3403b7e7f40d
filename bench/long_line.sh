#!/bin/bash
# A one-line text file of each size in SIZES (megabytes; "10 20 40 60") and each script in
# KINDS ("ascii latin cjk mixed": markup with ASCII text, with accented Latin, with kanji and
# kana, with Latin, Hebrew and Arabic words) with no colouring, in the real program under Xvfb,
# beside juffed on the same file and, for ASCII, beside our program on the same bytes named
# .html (coloured): once the window is open and quiet, the CPU share while it sits idle for 5 s
# (the caret blinking), the longest stretch its interface thread stayed busy in that time (a
# stall the user would feel); then End, Home, Ctrl+End and one key typed at the end of the
# line, each timed from the key until the program is quiet again (the line laid out and
# painted) with the CPU time it took; the CPU time of 20 Ctrl+Home / Ctrl+End pairs; and the
# peak resident size.
# One warm-up run of each, then RUNS (5) runs taking turns; medians and the ratios of ours to
# the .html copy, to the ASCII line of the same size and to juffed close each size and script.
# Usage: bench/long_line.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR] [SIZES] [KINDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; baseline=${3:-}; sizes=${4:-10 20 40 60}; kinds=${5:-ascii latin cjk mixed}
source "$here/gui_bench_lib.sh"
need_programs long_line "$build" "$baseline"
command -v juffed >/dev/null && peer=juffed || { peer=; echo "juffed is not installed (apt-get install -y juffed): no comparison"; }
top=$(mktemp -d); dir=$top
start_private_display || exit 2; xp=$xvfb_pid
current=
trap 'kill $current $xp 2>/dev/null; rm -rf "$top"' EXIT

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
  echo "$(echo "scale=3; ($(cpu_ns "$1") - $c0) * 100 / ($t - $t0)" | bc) $((longest / 1000000))"
}
# press NAME PID LIMIT_S KEYS...: the keys through the X server to the focused window; prints
# the seconds from the key until PID is quiet again and the CPU seconds that took. False, the run
# of NAME dropped, when it was not quiet within LIMIT_S or ended.
press() {
  local name=$1 p=$2 limit=$3 k0 c0; shift 3
  k0=$(now_ns); c0=$(cpu_ns $p)
  xdotool key "$@"
  settle "$name" $p $limit "" "$*" >&2 || return 1
  echo "$(echo "scale=3; ($settled_ns - $k0) / 10^9" | bc) $(echo "scale=3; ($settled_cpu - $c0) / 10^9" | bc)"
}
# jumps NAME PID: the CPU seconds PID spends on 20 Ctrl+Home / Ctrl+End pairs, 0.15 s apart,
# until it is quiet again: a steadier figure for the jumps than one timed key.
jumps() {
  local c0 i; c0=$(cpu_ns $2)
  for i in $(seq 20); do xdotool key ctrl+Home; sleep 0.15; xdotool key ctrl+End; sleep 0.15; done
  settle "$1" $2 60 "" "20 jumps" >&2 || return 1
  echo "scale=3; ($settled_cpu - $c0) / 10^9" | bc
}
# run NAME TITLE COMMAND...: one run, one line kept under NAME.
run() {
  local name=$1
  start_focused "$@" || return 0
  local p=$run_pid; current=$p
  local i; i=($(idle $p))
  # A long line may take minutes where it goes wrong: each key waits up to 5 s per megabyte.
  local limit=$(( mb * 5 < 60 ? 60 : mb * 5 ))
  local e h c k j rss
  if e=($(press $name $p $limit End)) && h=($(press $name $p $limit Home)) && c=($(press $name $p $limit ctrl+End)) \
      && j=$(jumps $name $p) && k=($(press $name $p $limit x)); then
    rss=$(awk '/VmHWM/ { print int($2 / 1024) }' /proc/$p/status)
    run_timed "$name" "$(printf "%s: idle cpu %s %%  longest busy %s ms  end %s s cpu %s s  ctrl+end %s s cpu %s s  key %s s cpu %s s  peak %s MB  jumps cpu %s s" \
      "$name" "${i[0]}" "${i[1]}" "${e[0]}" "${e[1]}" "${c[0]}" "${c[1]}" "${k[0]}" "${k[1]}" "$rss" "$j")"
  fi
  stop_program
}
ours() {
  run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/long.txt"
  [ "$1" != velmorane ] || [ "$kind" != ascii ] || run html "Velmorane" "$2/src/app/velmorane" "$dir/long.html"
}
juffed_run() { run juffed "JuffEd" juffed "$dir/long.txt"; }
# Fields of a run line: idle cpu 4, longest busy 8, end 11 (cpu 14), ctrl+end 17 (cpu 20),
# key 23 (cpu 26), peak 29, jumps cpu 33.
# ratio NAME PEER [PEER_DIR] [LABEL]: medians of NAME's runs against PEER's (kept in PEER_DIR).
ratio() {
  local label="$1 against ${4:-$2}" what f pd=${3:-$dir}
  for what in end:11 ctrl+end:17 key:23; do
    f=${what#*:}
    say_ratio "$label" "$1" "$2" $f "${what%%:*}" "" "$pd"
    say_ratio "$label" "$1" "$2" $((f + 3)) "${what%%:*} cpu" "" "$pd"
  done
  say_ratio "$label" "$1" "$2" 33 "20 jumps cpu" "" "$pd"
  echo "$label: idle cpu $(median_of "$1" 4) % against $(median_of "$2" 4 "$pd") %"
}

# line KIND BYTES: a line of markup of about BYTES bytes whose text is in the script KIND.
line() {
  local text
  case $1 in
    ascii) text='Row %d &amp; <b>bold</b> text <!-- note -->' ;;
    latin) text='Ligne %d &amp; <b>élève</b> naïve à côté, œuvre déjà vue <!-- noté -->' ;;
    cjk) text='行 %d &amp; <b>漢字</b>とかなとカナの文字、日本語の文。<!-- 注 -->' ;;
    mixed) text='Row %d &amp; <b>שלום</b> עולם text مرحبا بكم words <!-- note -->' ;;
  esac
  LC_ALL=C awk -v bytes="$2" -v text="$text" 'BEGIN { n = 0; for (i = 0; n < bytes; i++) {
    s = sprintf("<p class=\"row\" id=\"r%d\">" text "</p> ", i, i)
    printf "%s", s; n += length(s) } }'
}

for mb in $sizes; do
  for kind in $kinds; do
    dir=$top/$mb/$kind; mkdir -p "$dir"
    line $kind $((mb * 1048576)) > "$dir/long.txt"
    [ "$kind" != ascii ] || cp "$dir/long.txt" "$dir/long.html"
    echo "== $mb MB $kind"
    take_turns "$runs" ours "${peer:+juffed_run}" "$runs runs"
    for name in velmorane html ${baseline:+baseline} $peer; do
      [ -e "$dir/$name.runs" ] || [ -e "$dir/$name.dropped" ] || continue
      echo "$mb MB $kind $name: median idle cpu $(median_of "$name" 4) %, longest busy $(median_of "$name" 8) ms," \
        "end $(median_of "$name" 11) s, ctrl+end $(median_of "$name" 17) s, key $(median_of "$name" 23) s" \
        "(cpu $(median_of "$name" 14) / $(median_of "$name" 20) / $(median_of "$name" 26) s), peak $(median_of "$name" 29) MB," \
        "20 jumps cpu $(median_of "$name" 33) s; $(tally "$name")"
    done
    if [ "$kind" = ascii ]; then ratio velmorane html
    elif [ -e "$top/$mb/ascii/velmorane.runs" ]; then ratio velmorane velmorane "$top/$mb/ascii" "the ASCII line"
    fi
    [ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do ratio $name juffed; done
    rm -f "$dir/long.txt" "$dir/long.html"
  done
done
