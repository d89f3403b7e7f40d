#!/bin/bash
# The largest page as the user meets it, under Xvfb with openbox:
#   paste     a page of lines of PAGE_MB (1950) MB is opened, and PASTE_MB (250) MB of text that
#             another program holds on the clipboard (clipboard_owner) is pasted at its end
#             (Ctrl+End, Ctrl+V): past the most a page holds, it is refused with the page's size
#             and the largest;
#   replace   a page of REPLACE_MB (1000) MB is opened and Replace All makes each "line" of it
#             (25 million) "line of the page grown past the most it can hold, and more"
#             (Ctrl+H, Alt+A), to about 2.4 GB: refused the same way.
# Each step passes when the program is still running once it is quiet again, a window beside
# the page has come up (the refusal), and the page saved then (Ctrl+S) is the page as opened
# (the size compared). A picture of the screen with the refusal is kept in OUT (default
# /tmp/largest_page) for a look. Needs some 20 GB free: run it under
# `flock /work/wt/bigmem.lock` on a quiet machine.
# Usage: bench/largest_page.sh [BUILD_DIR] [STEPS]   (STEPS: "paste replace")
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; steps=${2:-paste replace}
page_mb=${PAGE_MB:-1950}; paste_mb=${PASTE_MB:-250}; replace_mb=${REPLACE_MB:-1000}
out=${OUT:-/tmp/largest_page}
if [ -n "${LOCK:-}" ] && [ -z "${LARGEST_PAGE_LOCKED:-}" ]; then
  LARGEST_PAGE_LOCKED=1 exec flock "$LOCK" "$0" "$@"
fi
source "$here/gui_bench_lib.sh"
need_programs largest_page "$build"
owner=$build/bench/clipboard_owner
[ -x "$owner" ] || { echo "no $owner: build the clipboard_owner target"; exit 2; }
command -v openbox >/dev/null || { echo "largest_page: openbox is missing"; exit 2; }
free_gb=$(awk '/MemAvailable/ { print int($2 / 1048576) }' /proc/meminfo)
(( free_gb >= ${NEED_GB:-20} )) || { echo "largest_page: $free_gb GB free, ${NEED_GB:-20} GB needed: no run"; exit 2; }

mkdir -p "$out"
dir=$(mktemp -d -p "${TMPDIR:-/tmp}")
run_pid= run_home= owner_pid= wm= xp=
trap 'set +e; end_processes ${owner_pid:-} ${run_pid:-}; end_processes ${wm:-} ${xp:-}
      [ -z "${run_home:-}" ] || rm -rf "$run_home"; rm -rf "$dir"' EXIT
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
sleep 0.5

# page FILE MB: lines of 80 bytes, each with the word "line".
page() {
  python3 - "$1" "$2" <<'EOF'
import sys
line = b'<p>a line of the largest page, as long as most lines of markup are ........</p>\n'
size = int(sys.argv[2]) * 1000000
with open(sys.argv[1], 'wb') as f:
    block = line * (8 * 1024 * 1024 // len(line))
    written = 0
    while written + len(block) <= size:
        f.write(block); written += len(block)
    f.write(line * ((size - written) // len(line)))
EOF
}

shoot() { [ -z "${SHOT:-}" ] || $SHOT "$1" 2>/dev/null || true; }
windows() { xdotool search --onlyvisible --pid "$run_pid" 2>/dev/null | wc -l; }
# The main window and the message boxes are titled so; the Replace dialog is not.
boxes() { xdotool search --onlyvisible --pid "$run_pid" --name '^Velmorane$' 2>/dev/null | wc -l; }

# step NAME FILE KEYS...: opens FILE, presses KEYS, and judges what followed.
step() {
  local name=$1 file=$2 before after shown main; shift 2
  before=$(stat -c %s "$file")
  start_focused "$name" Velmorane env LC_ALL=C.UTF-8 "$build/src/app/velmorane" "$file" || return 0
  # The window shows before the page is read: open once the page is held (or a refusal is up).
  shown=$(windows)
  until (( $(ps -o rss= -p $run_pid) * 1024 > before )) || (( $(windows) > shown )) || ! running $run_pid; do
    sleep 0.5
  done
  quiet $run_pid > /dev/null
  if (( $(windows) > shown )) || ! running $run_pid; then
    shoot "$out/$name-open.png"
    echo "$name: no run, the page did not open (see $out/$name-open.png)"; stop_program; run_pid=; return 0
  fi
  echo "$name: $(( before / 1000000 )) MB page open, $(ps -o rss= -p $run_pid | awk '{ print int($1 / 1024) }') MB resident"
  main=$(boxes)
  xdotool key --delay 60 "$@"
  # Another program's text comes over X in pieces, with pauses the quiet test takes for the end:
  # wait for the refusal (or the end) first, for at most WAIT_S.
  local waited=0
  while (( $(boxes) <= main && waited < ${WAIT_S:-240} )) && running $run_pid; do
    sleep 1; waited=$((waited + 1))
  done
  quiet $run_pid > /dev/null
  if ! running $run_pid; then
    echo "$name: FAILED, the program ended"; wait $run_pid 2>/dev/null || true; run_pid=; return 0
  fi
  shoot "$out/$name.png"
  (( $(boxes) > main )) && echo "$name: a window came up (the refusal; see $out/$name.png)" \
                           || echo "$name: FAILED, no refusal came up"
  xdotool key Return Escape; quiet $run_pid > /dev/null
  xdotool key ctrl+s; quiet $run_pid > /dev/null
  after=$(stat -c %s "$file")
  [ "$after" = "$before" ] && echo "$name: the page saved as it was opened, $after bytes, the program alive" \
                           || echo "$name: FAILED, the page saved $after bytes, not $before"
  stop_program; run_pid=
}

for s in $steps; do
  case $s in
  paste)
    page "$dir/paste.html" "$page_mb"
    "$owner" $(( paste_mb * 1000000 )) > "$dir/owner.out" 2>/dev/null & owner_pid=$!
    until grep -q ready "$dir/owner.out" 2>/dev/null; do sleep 0.1; done
    step paste "$dir/paste.html" ctrl+End ctrl+v
    end_processes $owner_pid; owner_pid=
    rm -f "$dir/paste.html" ;;
  replace)
    page "$dir/replace.html" "$replace_mb"
    step replace "$dir/replace.html" ctrl+h l i n e Tab l i n e space o f space t h e space p a g e space g r o w n space p a s t space t h e space m o s t space i t space c a n space h o l d comma space a n d space m o r e alt+a
    rm -f "$dir/replace.html" ;;
  esac
done
