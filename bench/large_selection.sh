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
# STEPS "line": a page whose lines 2 and 3 are the same SIZE MB of words (a minified line); Home
# on line 2, Shift+End, then Ctrl+F3 timed the same way, with the longest stretch the window left
# a ping unanswered (bench/window_ping, every 20 ms, when built); then "X" typed over what it
# selected and the page saved: found right when line 3, and only it, became "X". Beside Geany at
# every size. LINE_PAGE=txt names the page .txt: neither program colours it.
# One warm-up run of each, not counted, then RUNS (3) rounds taking turns; medians and ratios.
# Usage: bench/large_selection.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR] [KEYS] [SIZES_MB] [STEPS]
# (SIZES_MB "100 10": 100 MB runs beside Geany, any other size beside JuffEd; STEPS "trim",
# "find" or "line".) Give the load.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; baseline=${3:-}; keys=${4:-200}; sizes=${5:-100 10}; steps=${6:-trim}
find_keys="ctrl+f ctrl+h ctrl+F3"; key_limit=${KEY_LIMIT_S:-30}
[ "$steps" != line ] || find_keys=ctrl+F3
ping=$build/bench/window_ping
# What each run opens: a copy of the page, named .txt with LINE_PAGE=txt (no colouring).
run_file=run.${LINE_PAGE:-html}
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
# page_line MB: $dir/page.html with lines 2 and 3 the same MB of sentences without a line end, and
# $dir/expected, the page with line 3 "X".
page_line() {
  awk -v bytes=$(( $1 * 1000000 )) 'BEGIN {
    for (n = 0; total < bytes; n++) {
      r = sprintf("Row %d of the page, in bold and plain text. ", n)
      printf "%s", r; total += length(r)
    } }' > "$dir/line"
  { echo "<!DOCTYPE html><html><body>"; cat "$dir/line"; echo; cat "$dir/line"; echo; echo "</body></html>"; } > "$dir/page.html"
  { echo "<!DOCTYPE html><html><body>"; cat "$dir/line"; echo; echo X; echo "</body></html>"; } > "$dir/expected"
  rm -f "$dir/line"
}

# run NAME TITLE COMMAND...: one run, one line kept under NAME (one a key under NAME-KEY for
# STEPS find). A primary selection that is not the page less the keys drops the run.
run() {
  local name=$1
  cp "$dir/page.html" "$dir/$run_file"
  start_focused "$@" || return 0
  if [ "$steps" = find ]; then find_steps "$name"; stop_program; return 0; fi
  if [ "$steps" = line ]; then line_step "$name"; stop_program; return 0; fi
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
# line_step NAME: line 2 selected, Ctrl+F3 timed until quiet, the CPU the program takes sitting
# with the selection (pings answered, a caret blinking over a long line: Geany never stops) measured
# first and allowed for; the longest ping round trip from the key on; then "X" typed over the
# selection and the page saved.
line_step() {
  local c0 t0 end allowed pp= unanswered=unpinged got=WRONG
  xdotool key ctrl+Home Down Home shift+End
  # A program still busy is measured as it sits.
  quiet $run_pid "$key_limit" >/dev/null
  if [ -x "$ping" ]; then "$ping" "$run_wid" 20 > "$dir/ping" & pp=$!; fi
  allowed=$(pinged_allowance $run_pid)
  c0=$(cpu_ns $run_pid); t0=$(now_ns)
  xdotool key ctrl+F3
  end=($(quiet $run_pid "$key_limit" "$allowed"))
  case ${end[0]} in
    gone|never)
      [ -z "$pp" ] || { kill $pp; wait $pp 2>/dev/null || true; }
      if [ "${end[0]}" = gone ]; then run_dropped "$1-ctrl+F3" "the program ended"
      else run_dropped "$1-ctrl+F3" "$(printf "still busy after %s s, %.3f s of CPU by then" "$key_limit" \
             "$(echo "($(cpu_ns $run_pid) - $c0) / 10^9" | bc -l)")"; fi
      return ;;
  esac
  if [ -n "$pp" ]; then
    # A ping still unanswered at the end shows once answered.
    sleep 0.3; kill $pp; wait $pp 2>/dev/null || true
    unanswered=$(awk -v a=$(( t0 / 1000000 - 20 )) -v b=$(( end[0] / 1000000 )) \
      '$1 >= a && $1 <= b { n++; if ($2 > m) m = $2 } END { if (n) printf "%.0f", m; else printf "none-answered" }' "$dir/ping")
  fi
  local figures
  figures=$(printf "%s: %s MB ctrl+F3 cpu %.3f s wall %.2f s unanswered %s ms (sitting: %s ms of CPU in 300 ms)" \
    "$1" "$mb" "$(echo "(${end[1]} - $c0) / 10^9" | bc -l)" "$(echo "(${end[0]} - $t0) / 10^9" | bc -l)" "$unanswered" \
    "$(( allowed / 1000000 - 10 ))")
  xdotool type --delay 0 X; quiet $run_pid 120 >/dev/null
  xdotool key ctrl+s; quiet $run_pid 120 >/dev/null
  ! cmp -s "$dir/$run_file" "$dir/expected" || got=right
  # A run that did not find what it was to find gives no figure.
  if [ $got = right ]; then run_timed "$1-ctrl+F3" "$figures found right"
  else run_dropped "$1-ctrl+F3" "line 3 was not what it selected: the saved page is not the expected one"; fi
}
velmorane() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/$run_file"; }
# Geany's caret does not blink in STEPS line: each blink over a long line lays it out again, and it
# then never goes quiet (0.75 s of CPU a second beside a selected 1 MB line).
geany_run() {
  local config=$dir/geany-$RANDOM
  mkdir -p "$config/xdg/gtk-3.0"; printf '[Bindings]\nmenu_findnextsel=<Primary>F3\n' > "$config/keybindings.conf"
  [ "$steps" != line ] || printf '[Settings]\ngtk-cursor-blink=false\n' > "$config/xdg/gtk-3.0/settings.ini"
  run geany "$run_file" env XDG_CONFIG_DIRS="$config/xdg" geany -i -s -p -n -t -m -c "$config" "$dir/$run_file"
}
juffed_run() { run juffed "JuffEd" juffed "$dir/$run_file"; }
# Fields of a run's line: the CPU seconds 7 for the trimming, 6 for a key of STEPS find or line; 9 the wall seconds and 12 the longest
# unanswered ping of STEPS line.

for mb in $sizes; do
  if [ "$steps" = line ]; then page_line "$mb"; else page "$mb"; fi
  if [ "$mb" = 100 ] || [ "$steps" = line ]; then peer=geany; else peer=juffed; fi
  command -v $peer >/dev/null || { echo "$peer is not installed (apt-get install -y $peer): no comparison"; peer=; }
  if [ "$steps" = find ] || [ "$steps" = line ]; then
    take_turns "$runs" velmorane "${peer:+${peer}_run}" "$mb MB page, $steps, $runs runs, $find_keys"
    for key in $find_keys; do
      for name in velmorane ${baseline:+baseline} $peer; do
        echo "$mb MB $name $key: median cpu $(median_of "$name-$key" 6) s; $(tally "$name-$key")"
        [ "$steps" != line ] || ! timed_any "$name-$key" || echo "$mb MB $name $key: median wall $(median_of "$name-$key" 9) s," \
          "longest unanswered $(awk '{ print $12 }' "$dir/$name-$key.runs" | sort -n | tail -1) ms"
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
