#!/bin/bash
# A large selection trimmed key by key, as a user does it: the program started on a page of
# markup (records of about 100 bytes a line), Ctrl+Shift+End from its top (the whole page
# selected), then KEYS (200) Shift+Left sent at once; the CPU time the process takes from the
# first Shift+Left until it is quiet again (under 10 ms of CPU in 300 ms), and that per key.
# Rows: a 100 MB page beside Geany and a 10 MB page beside JuffEd (Debian editors), on the same
# file and keys. After the keys a client of the X server (xclip or xsel when installed) reads
# the primary selection: it must be the page less its last KEYS characters.
# One warm-up run of each, not counted, then RUNS (3) rounds taking turns; medians and ratios.
# Usage: bench/large_selection.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR] [KEYS] [SIZES_MB]
# (SIZES_MB "100 10": 100 MB runs beside Geany, any other size beside JuffEd.) Give the load.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; baseline=${3:-}; keys=${4:-200}; sizes=${5:-100 10}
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

# run NAME TITLE COMMAND...: one run, one line kept under NAME.
run() {
  local name=$1
  start_focused "$@" || return 0
  local p=$run_pid c0 end got=unchecked
  xdotool key ctrl+shift+End; quiet $p >/dev/null
  c0=$(cpu_ns $p)
  xdotool key --delay 0 --repeat "$keys" shift+Left
  end=($(quiet $p))
  if [ -n "$reader" ]; then
    # A transfer the program gives up on under load leaves the reader waiting for ever.
    if timeout 120 $reader 2>/dev/null | cmp -s - "$dir/expected"; then got=right; else got=WRONG; fi
  fi
  printf "%s: %s MB %s keys cpu %.3f s  per key %.1f ms  primary %s\n" "$name" "$mb" "$keys" \
    "$(echo "(${end[1]} - $c0) / 10^9" | bc -l)" "$(echo "(${end[1]} - $c0) / 10^6 / $keys" | bc -l)" "$got" \
    | tee -a "$dir/$name.runs"
  stop_program
}
velmorane() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/page.html"; }
geany_run() { run geany "page.html" geany -i -s -p -n -t -m -c "$dir/geany-$RANDOM" "$dir/page.html"; }
juffed_run() { run juffed "JuffEd" juffed "$dir/page.html"; }
# median NAME: of the CPU seconds (field 7).
median() {
  awk '{ print $7 }' "$dir/$1.runs" 2>/dev/null | sort -n \
    | awk '{ v[NR] = $1 } END { if (!NR) print "none"; else printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for mb in $sizes; do
  page "$mb"
  if [ "$mb" = 100 ]; then peer=geany; else peer=juffed; fi
  command -v $peer >/dev/null || { echo "$peer is not installed (apt-get install -y $peer): no comparison"; peer=; }
  take_turns "$runs" velmorane "${peer:+${peer}_run}" "$mb MB page, $runs runs, $keys Shift+Left"
  for name in velmorane ${baseline:+baseline} $peer; do
    m=$(median "$name")
    [ "$m" = none ] || echo "$mb MB $name: median cpu $m s, $(echo "scale=1; $m * 1000 / $keys" | bc) ms a key"
  done
  if [ -n "$peer" ] && [ "$(median $peer)" != none ]; then
    for name in velmorane ${baseline:+baseline}; do
      [ "$(median "$name")" = none ] || echo "$mb MB $name against $peer: $(echo "scale=2; $(median "$name") / $(median $peer)" | bc) x (cpu)"
    done
  fi
  rm -f "$dir"/*.runs "$dir"/*.dropped
done
