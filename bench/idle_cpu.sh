#!/bin/bash
# The CPU a program spends sitting idle with its caret blinking: a page open in the real program
# under Xvfb, focused, and nothing touched; the CPU time of the process over SECS seconds, beside
# juffed on the same page in the same run. Each run takes three readings: with the caret where the
# page opened (its start), after Ctrl+End (the end: on a one-line page the end of the line), and
# after a key typed there; before each the program is let settle. One warm-up run of each program,
# then RUNS rounds taking turns; medians, the ratio to juffed and the load, for each page.
# PAGES ("small markup:10 markup:60 base64:20 sjis:55 lines:100"): small is 40 lines of markup;
# KIND:MB a page of that many megabytes, saved as .html (coloured): markup, one line of records;
# base64, one line of base64 text; sjis, one line of Japanese text in Shift_JIS, its charset
# declared; lines, the records one a line. KIND:MB:txt saves it as .txt (plain text).
# Target: under 3% of a core at every page and caret, and within 1.2x juffed, quiet or busy.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [RUNS] [SECS] [BASELINE_BUILD_DIR] [PAGES]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; secs=${3:-20}; baseline=${4:-}
pages=${5:-small markup:10 markup:60 base64:20 sjis:55 lines:100}
source "$here/gui_bench_lib.sh"
need_programs idle_cpu "$build" "$baseline"
command -v juffed >/dev/null && peer=juffed || { peer=; echo "juffed is not installed (apt-get install -y juffed): no comparison"; }
top=$(mktemp -d); dir=$top
start_private_display || exit 2; xp=$xvfb_pid
current=
trap 'kill $current $xp 2>/dev/null; rm -rf "$top"' EXIT

# A program is let settle until it is quiet; one that never is (a blink that keeps a core busy)
# is read after $settle seconds, set for each page by its size.
settle=60
eval "lib_$(declare -f quiet)"
quiet() { lib_quiet "$1" "${2:-$settle}" "${3:-}"; }

# idle_share PID: the CPU share of PID over $secs seconds, in percent.
idle_share() {
  local t0 c0 t1 c1
  t0=$(now_ns); c0=$(cpu_ns $1); sleep "$secs"; t1=$(now_ns); c1=$(cpu_ns $1)
  echo "scale=4; ($c1 - $c0) * 100 / ($t1 - $t0)" | bc
}

# run NAME TITLE COMMAND...: one run, its three readings kept under NAME.
run() {
  local name=$1 start end typed
  start_focused "$@" || return 0
  local p=$run_pid; current=$p
  start=$(idle_share $p)
  xdotool key ctrl+End; quiet $p >/dev/null; end=$(idle_share $p)
  xdotool type x; quiet $p >/dev/null; typed=$(idle_share $p)
  # A program that ended on the way read as idle from then on.
  if running $p; then
    run_timed "$name" "$(printf "%s: idle cpu %s %% at the start, %s %% at the end, %s %% after a key, over %s s each; load %s" \
      "$name" "$start" "$end" "$typed" "$secs" "$(cut -d' ' -f1 /proc/loadavg)")"
  else
    run_dropped "$name" "the program ended during the readings"
  fi
  stop_program
}
ours() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/$page"; }
juffed_run() { run juffed "JuffEd" juffed "$dir/$page"; }
# Fields of a run's line: the readings at the start 4, at the end 9, after a key 14.
record() { printf '<p class="row" id="r%d">Row %d &amp; <b>bold</b> text <!-- note --></p>' "$1" "$1"; }

# make_page KIND[:MB[:txt]]: writes the page into $dir, sets $page (its file name) and $title.
make_page() {
  local kind=${1%%:*} rest mb ext=html bytes
  rest=${1#"$kind"}; rest=${rest#:}; mb=${rest%%:*}; [ "${rest#*:}" != txt ] || ext=txt
  bytes=$(( ${mb:-0} * 1048576 )); page=page.$ext
  settle=$(( ${mb:-0} * 3 < 60 ? 60 : ${mb:-0} * 3 ))
  case $kind in
    small) for i in $(seq 40); do record $i; echo; done > "$dir/$page"; title="the small page" ;;
    markup) LC_ALL=C awk -v bytes=$bytes 'BEGIN { n = 0; for (i = 0; n < bytes; i++) {
              s = sprintf("<p class=\"row\" id=\"r%d\">Row %d &amp; <b>bold</b> text <!-- note --></p> ", i, i)
              printf "%s", s; n += length(s) } }' > "$dir/$page"
            title="a one-line page of $mb MB of markup" ;;
    base64) head -c $(( bytes / 4 * 3 )) /dev/urandom | base64 -w0 > "$dir/$page"
            title="a one-line page of $mb MB of base64" ;;
    # Kanji of JIS level 1 (lead bytes 0x89-0x97) and hiragana, a full stop now and then.
    sjis) perl -e 'srand(1); my $n = $ARGV[0]; print qq(<meta charset="shift_jis"><p>);
            for (my $i = 0; $i < $n; $i += 2) { my $r = rand();
              if ($r < 0.02) { print "\x81\x42" } elsif ($r < 0.35) { print chr(0x82), chr(0x9F + int(rand(83))) }
              else { my $t = int(rand(188)); print chr(0x89 + int(rand(15))), chr($t < 63 ? 0x40 + $t : 0x41 + $t) } }' \
            "$bytes" > "$dir/$page"
          title="a one-line page of $mb MB of Japanese text in Shift_JIS" ;;
    lines) yes "$(record 1)" | head -c $bytes > "$dir/$page"; title="a page of $mb MB of lines" ;;
    *) echo "unknown page $1"; return 1 ;;
  esac
  [ $ext = html ] || title="$title, plain text"
}

for wanted in $pages; do
  dir=$top/${wanted//:/_}; mkdir -p "$dir"
  make_page "$wanted"
  echo "== $title"
  take_turns "$runs" ours "${peer:+juffed_run}" "$runs runs of 3 x $secs s"
  for name in velmorane ${baseline:+baseline} $peer; do
    echo "$name: median idle cpu $(median_of $name 4) % at the start, $(median_of $name 9) % at the end," \
      "$(median_of $name 14) % after a key; $(tally $name)"
  done
  [ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do
    for f in 4:start 9:end 14:after-a-key; do say_ratio "$name against juffed" $name juffed ${f%%:*} "${f#*:}"; done
  done
  rm -f "$dir/$page"
done
