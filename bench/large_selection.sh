#!/bin/bash
# A large selection trimmed key by key, as a user does it: the program started on a page of
# markup (records of about 100 bytes a line), Ctrl+Shift+End from its top (the whole page
# selected), then KEYS (200) Shift+Left sent at once; the CPU time the process takes from the
# first Shift+Left until it is quiet again (under 10 ms of CPU in 300 ms), and that per key.
# Rows: a 100 MB page beside Geany and a 10 MB page beside JuffEd (Debian editors), on the same
# file and keys. After the keys a client of the X server (xclip or xsel when installed) reads
# the primary selection: it must be the page less its last KEYS characters.
# STEPS "find" instead: with the whole page selected, each of Ctrl+F (Find), Ctrl+H (Replace)
# and Ctrl+F3 (Find Next Word; bound so for Geany, which has no key for it) timed the same way,
# its window closed with Escape and the page selected again between them; a key still busy after
# KEY_LIMIT_S (30) seconds drops the run, the CPU it took so far given in the reason (a least figure).
# One warm-up run of each, not counted, then RUNS (3) rounds taking turns; medians and ratios.
# Usage: bench/large_selection.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR] [KEYS] [SIZES_MB] [STEPS]
# (SIZES_MB "100 10": 100 MB runs beside Geany, any other size beside JuffEd; STEPS "trim" or
# "find".) Give the load.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; baseline=${3:-}; keys=${4:-200}; sizes=${5:-100 10}; steps=${6:-trim}
find_keys="ctrl+f ctrl+h ctrl+F3"; key_limit=${KEY_LIMIT_S:-30}
source "$here/gui_bench_lib.sh"
need_programs large_selection "$build" "$baseline"
check_cpu_ns
reader=
if command -v xclip >/dev/null; then reader="xclip -o -selection primary"
elif command -v xsel >/dev/null; then reader="xsel -o -p"
else echo "neither xclip nor xsel is installed: the primary selection is not checked"; fi

top=$(mktemp -d); dir=$top
start_private_display || exit 2; xp=$xvfb_pid
trap 'kill $xp 2>/dev/null; rm -rf "$top"' EXIT

# page MB: writes $dir/page.html and $dir/expected (the page less its last $keys characters).
page() {
  awk -v bytes=$(( $1 * 1000000 )) 'BEGIN {
    print "<!DOCTYPE html>\n<html><body>"
    for (n = 0; total < bytes; n++) {
      r = sprintf("<p class=\"row\" id=\"r%d\">Row %d of the page, <b>bold</b> &amp; plain text.</p>", n, n)
      print r; total += length(r) + 1
    }
    print "</body></html>" }' > "$dir/page.html"
  head -c -"$keys" "$dir/page.html" > "$dir/expected"
}

# run NAME TITLE COMMAND...: one run, one line kept under NAME (one a key under NAME-KEY for
# STEPS find). A primary selection that is not the page less the keys drops the run.
run() {
  local name=$1
  start_focused "$@" || return 0
  if [ "$steps" = find ]; then find_steps "$name"; stop_program; return 0; fi
  local p=$run_pid c0 got=unchecked
  xdotool key ctrl+shift+End; quiet $p >/dev/null
  c0=$(cpu_ns $p)
  xdotool key --delay 0 --repeat "$keys" shift+Left
  if settle "$name" $p; then
    if [ -n "$reader" ]; then
      # A transfer the program gives up on under load leaves the reader waiting for ever.
      if timeout 120 $reader 2>/dev/null | cmp -s - "$dir/expected"; then got=right; else got=WRONG; fi
    fi
    if [ "$got" = WRONG ]; then run_dropped "$name" "the primary selection is not the page less the keys"
    else
      run_timed "$name" "$(printf "%s: %s MB %s keys cpu %.3f s  per key %.1f ms  primary %s" "$name" "$mb" "$keys" \
        "$(echo "($settled_cpu - $c0) / 10^9" | bc -l)" "$(echo "($settled_cpu - $c0) / 10^6 / $keys" | bc -l)" "$got")"
    fi
  fi
  stop_program
}
# find_steps NAME: each of $find_keys with the whole page selected. A key still busy after
# $key_limit s drops the run, the CPU it took so far (at least that) in the reason.
find_steps() {
  local key c0 end
  for key in $find_keys; do
    xdotool key ctrl+Home ctrl+shift+End; quiet $run_pid >/dev/null
    c0=$(cpu_ns $run_pid)
    xdotool key $key
    end=($(quiet $run_pid "$key_limit"))
    case ${end[0]} in
      gone) run_dropped "$1-$key" "the program ended"; return ;;
      never) run_dropped "$1-$key" "$(printf "still busy after %s s, %.3f s of CPU by then" "$key_limit" \
               "$(echo "($(cpu_ns $run_pid) - $c0) / 10^9" | bc -l)")"; return ;;
    esac
    run_timed "$1-$key" "$(printf "%s: %s MB %s cpu %.3f s" "$1" "$mb" "$key" "$(echo "(${end[1]} - $c0) / 10^9" | bc -l)")"
    xdotool key Escape; quiet $run_pid >/dev/null
    xdotool windowfocus --sync "$run_wid" 2>/dev/null || true
  done
}
velmorane() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/page.html"; }
geany_run() {
  local config=$dir/geany-$RANDOM
  mkdir -p "$config"; printf '[Bindings]\nmenu_findnextsel=<Primary>F3\n' > "$config/keybindings.conf"
  run geany "page.html" geany -i -s -p -n -t -m -c "$config" "$dir/page.html"
}
juffed_run() { run juffed "JuffEd" juffed "$dir/page.html"; }
# Fields of a run's line: the CPU seconds 7 for the trimming, 6 for a key of STEPS find.

for mb in $sizes; do
  page "$mb"
  if [ "$mb" = 100 ]; then peer=geany; else peer=juffed; fi
  command -v $peer >/dev/null || { echo "$peer is not installed (apt-get install -y $peer): no comparison"; peer=; }
  if [ "$steps" = find ]; then
    take_turns "$runs" velmorane "${peer:+${peer}_run}" "$mb MB page selected, $runs runs, $find_keys"
    for key in $find_keys; do
      for name in velmorane ${baseline:+baseline} $peer; do
        echo "$mb MB $name $key: median cpu $(median_of "$name-$key" 6) s; $(tally "$name-$key")"
      done
      [ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do
        say_ratio "$mb MB $name $key against $peer" "$name-$key" "$peer-$key" 6 cpu
      done
    done
  else
    take_turns "$runs" velmorane "${peer:+${peer}_run}" "$mb MB page, $runs runs, $keys Shift+Left"
    for name in velmorane ${baseline:+baseline} $peer; do
      m=$(median_of "$name" 7)
      [ "$m" = none ] || m="$m s, $(echo "scale=1; $m * 1000 / $keys" | bc) ms a key"
      echo "$mb MB $name: median cpu $m; $(tally "$name")"
    done
    [ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do say_ratio "$mb MB $name against $peer" "$name" $peer 7 cpu; done
  fi
  rm -f "$dir"/*.runs "$dir"/*.dropped
done
