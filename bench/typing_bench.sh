#!/bin/bash
# Times typing in a long page as a user waits: 150 characters typed at the top of a
# 50,000-line PHP page, from the first key until the program is idle again (no CPU for
# 300 ms), and the CPU time its threads took for it. Geany, a Debian editor, takes turns with
# us in the same run on the same page and keys, after one warm-up run of each that is not
# counted; medians and their ratio close the run.
# Usage: bench/typing_bench.sh [BUILD_DIR] [RUNS] [KEY_DELAY_MS] [BASELINE_BUILD_DIR]
# (BUILD_DIR defaults to build/ beside this folder; RUNS 7; KEY_DELAY_MS 0, xdotool's pause
# between keys; a baseline build, say of the main branch, is timed too, for a before/after.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-7}; delay=${3:-0}; baseline=${4:-}
source "$here/gui_bench_lib.sh"
need_programs typing_bench "$build" "$baseline"
command -v geany >/dev/null && peer=geany || { peer=; echo "geany is not installed (apt-get install -y geany): no comparison"; }

dir=$(mktemp -d)
start_private_display || exit 2; xp=$xvfb_pid
trap 'kill $xp 2>/dev/null; rm -rf "$dir"' EXIT

# The page: markup around PHP blocks with strings, comments and entities, 10 lines a row.
awk 'BEGIN { for (i = 1; i <= 5000; i++) {
  print "<?php"
  printf "// Row %d of the listing\n", i
  printf "$rows[%d] = array(\x27id\x27 => %d, \x27name\x27 => \"Item %d\", \x27price\x27 => %d * 1.5);\n", i, i, i, i
  printf "if ($rows[%d][\x27price\x27] > 100) {\n", i
  printf "    echo \"<tr class=\\\"dear\\\"><td>\" . htmlspecialchars($rows[%d][\x27name\x27]) . \"</td></tr>\\n\";\n", i
  print "}"
  printf "/* block comment for row %d */\n", i
  print "?>"
  printf "<p class=\"note\">Plain text of the page, caf&eacute; &amp; more, row %d.</p>\n", i
  printf "<div id=\"row%d\"><a href=\"item.php?id=%d\">Item %d</a></div>\n", i, i, i
} }' > "$dir/page.php"
# 150 characters that open and close quotes, a comment and a tag on the way.
keys='<?php $title = "A long page"; /* the header */ echo '\''<h1>'\'' . htmlspecialchars($title) . '\''</h1>'\''; // heading ?><p class="lead">Hi, there &amp; all!</p>'

# run NAME TITLE COMMAND...: opens a copy of the page, types the keys at its top, prints one
# line. The copy is then saved: keys that went astray (nothing typed) leave it its size, and the
# run is dropped.
run() {
  local name=$1 size0
  mkdir -p "$dir/run"; cp "$dir/page.php" "$dir/run/page.php"; size0=$(stat -c %s "$dir/run/page.php")
  start_focused "$@" || return 0
  local p=$run_pid
  local c0 t0; c0=$(cpu_ns $p); t0=$(now_ns)
  xdotool type --delay "$delay" -- "$keys"
  if settle "$name" $p; then
    local typed; typed=$(printf "%s: typed %.3f s  cpu %.3f s" "$name" "$(echo "($settled_ns - $t0) / 10^9" | bc -l)" \
      "$(echo "($settled_cpu - $c0) / 10^9" | bc -l)")
    xdotool key ctrl+s; quiet $p 60 >/dev/null
    if (( $(stat -c %s "$dir/run/page.php") - size0 >= ${#keys} )); then run_timed "$name" "$typed"
    else run_dropped "$name" "the keys did not reach the page"; fi
  fi
  stop_program
}
velmorane() { run "$1" "Velmorane" "$2/src/app/velmorane" "$dir/run/page.php"; }
geany_run() { run geany "page.php" geany -i -s -p -n -t -m -c "$dir/geany-$RANDOM" "$dir/run/page.php"; }

take_turns "$runs" velmorane "${peer:+geany_run}" \
  "$runs runs, ${#keys} keys, ${delay} ms between keys"
for name in velmorane ${baseline:+baseline} $peer; do
  echo "$name: median typed $(median_of "$name" 3) s ($(spread_of "$name" 3)), cpu $(median_of "$name" 6) s ($(spread_of "$name" 6)); $(tally "$name")"
done
[ -z "$peer" ] || for name in velmorane ${baseline:+baseline}; do
  say_ratio "$name against geany" "$name" geany 3 typed; say_ratio "$name against geany" "$name" geany 6 cpu
done
