#!/bin/bash
# Keys typed while a large page saves, as a user types on: under Xvfb with openbox a page of
# MB (93) MB of lines is opened, "Z" typed at its end, Ctrl+S pressed, and at once KEYS
# ("abcdefghij") typed at DELAY (60) ms a key while the save runs under its progress window.
# Once the program is quiet the page is saved again: its file must end with Z and every key,
# in order. Prints what arrived, RUNS (3) times.
# Usage: bench/keys_during_save.sh [BUILD_DIR] [RUNS] [MB] [KEYS] [DELAY]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; mb=${3:-93}; keys=${4:-abcdefghij}; delay=${5:-60}
source "$here/gui_bench_lib.sh"
need_programs keys_during_save "$build"
command -v openbox >/dev/null || { echo "keys_during_save: openbox is missing"; exit 2; }

dir=$(mktemp -d)
run_pid= run_home= wm= xp=
trap 'set +e; end_processes ${run_pid:-}; end_processes ${wm:-} ${xp:-}
      [ -z "${run_home:-}" ] || rm -rf "$run_home"; rm -rf "$dir"' EXIT
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
sleep 0.5

python3 - "$dir/page.html" "$mb" <<'PY'
import sys
line = b'<p>a line of the page, with some words in it, as markup has them .....</p>\n'
with open(sys.argv[1], 'wb') as f:
    f.write(b'<html><body>\n' + line * (int(sys.argv[2]) * 1000000 // len(line)) + b'</body></html>')
PY

arrived=0
for run in $(seq "$runs"); do
  cp "$dir/page.html" "$dir/run.html"
  start_focused "run $run" Velmorane env LC_ALL=C.UTF-8 "$build/src/app/velmorane" "$dir/run.html" || continue
  xdotool key ctrl+End Z ctrl+s
  xdotool type --delay "$delay" "$keys"
  quiet $run_pid > /dev/null
  xdotool key ctrl+s
  quiet $run_pid > /dev/null
  end=$(tail -c $(( ${#keys} + 1 + 14 )) "$dir/run.html")
  if [ "$end" = "</body></html>Z$keys" ]; then
    echo "run $run: every key arrived, in order (${end#</body></html>})"; arrived=$((arrived + 1))
  else
    echo "run $run: the page ends '$end', not '</body></html>Z$keys'"
  fi
  stop_program; run_pid=
done
echo "keys_during_save: $arrived of $runs runs with every key, $mb MB page, keys at $delay ms"
