#!/bin/bash
# A large XML page as the user meets it, beside Geany (a Debian editor) on the same file and
# keys: under Xvfb with openbox, the program started on the file, then a click in the text,
# Ctrl+End and a key typed at the end, Find of a word on the last line from the top (Ctrl+Home,
# then Ctrl+F, the word, Enter: both editors search the whole page forward, neither wraps) and
# Save (Ctrl+S). Each step is timed from its key until the program is quiet again (under 10 ms
# of CPU in 300 ms), with the CPU time the whole process took, threads that ended included (a
# save runs on a thread of its own); `window_ping` pings the main window all along (every 50 ms:
# the pings' own cost stays well under what counts as quiet), so the longest unanswered ping of
# a step is the longest the window stood dead, whatever the cause, to within those 50 ms. The
# open is timed from the start of the program (its stall from the window's first showing). The
# saved file must be one byte longer (Geany's two); the peak resident size closes each run.
# Shapes: "lines" (records of about 100 bytes a line) and "one" (the same records on one line).
# Usage: bench/large_file.sh [BUILD_DIR] [RUNS] [SIZES_MB] [SHAPES]
# (BUILD_DIR defaults to build/ beside this folder; RUNS 3; SIZES_MB "50 64 150"; SHAPES
# "lines one"). Files go to TMPDIR and are removed at the end. Give the load with the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-3}; sizes=${3:-50 64 150}; shapes=${4:-lines one}
source "$here/gui_bench_lib.sh"
need_programs large_file "$build"
check_cpu_ns
command -v openbox >/dev/null || { echo "large_file: openbox is missing (apt-get install -y openbox)"; exit 2; }
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }
command -v geany >/dev/null && peer=geany || { peer=; echo "geany is not installed (apt-get install -y geany): no comparison"; }

dir=$(mktemp -d)
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
trap 'kill $wm $xp 2>/dev/null; rm -rf "$dir"' EXIT
sleep 0.5

# page MB SHAPE: writes $dir/page.xml; its last record holds the word Find looks for.
page() {
  local sep='\n'; [ "$2" = one ] && sep=''
  awk -v bytes=$(( $1 * 1000000 )) -v sep="$sep" 'BEGIN {
    printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>%s<log>%s", sep, sep
    for (n = 0; total < bytes - 200; n++) {
      r = sprintf("<entry id=\"%d\" level=\"info\"><time>2024-05-%02d</time><text>request %d served</text></entry>%s", n, n % 28 + 1, n * 7, sep)
      printf "%s", r; total += length(r)
    }
    printf "<entry id=\"last\"><text>needleword</text></entry>%s</log>%s", sep, sep
  }' > "$dir/page.xml"
}

# stall FROM TO: the longest ping round trip (ms) sent between FROM and TO (ms since the epoch).
stall() { awk -v a="$1" -v b="$2" '$1 >= a && $1 <= b && $2 > m { m = $2 } END { printf "%.0f", m }' "$dir/ping"; }
ms() { echo $(( $1 / 1000000 )); }
secs() { echo "scale=2; $1 / 10^9" | bc; }

# active TITLE_REGEX: waits (60 s at most) until the focused window's title matches: keys typed
# before a dialog has the keyboard land in the page.
active() {
  local _
  for _ in $(seq 1200); do
    [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" =~ $1 ]] && return
    sleep 0.05
  done
}

# step NAME KEYS...: presses the keys (type:TEXT types TEXT, active:REGEX waits for a window),
# waits until quiet; appends "time cpu stall" to $line. False, the run dropped, when the program
# ended or was not quiet within 600 s.
step() {
  local c0 t0
  c0=$(cpu_ns $run_pid); t0=$(now_ns)
  for k in "${@:2}"; do
    case $k in
      type:*) xdotool type --delay 0 -- "${k#type:}" ;;
      active:*) active "${k#active:}" ;;
      *) xdotool key --clearmodifiers "$k" ;;
    esac
  done
  settle "$run_name" $run_pid 600 "" "$1" || return 1
  [ -n "${BENCH_TRACE:-}" ] && echo "  step $1 done" >&2
  line+=$(printf " %s %s s cpu %s s stall %s ms," "$1" "$(secs $(( settled_ns - t0 )))" \
    "$(secs $(( settled_cpu - c0 )))" "$(stall $(ms $t0) $(ms $settled_ns))")
}

# steps ADDED: the steps after the open, on the window $w; false when one failed.
steps() {
  local f size0; size0=$(stat -c %s "$dir/run.xml")
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  # A click in the text gives it the keyboard (Geany may start with its side bar focused).
  xdotool mousemove --window "$w" 500 350 click 1
  quiet $run_pid 60 >/dev/null
  step key ctrl+End type:x || return 1
  xdotool key ctrl+Home; quiet $run_pid 60 >/dev/null
  step find ctrl+f 'active:^Find$' type:needleword Return || return 1
  # The Find window is closed from itself, and the page's window given the keyboard back.
  f=$(xdotool search --onlyvisible --name '^Find$' 2>/dev/null | head -1) || true
  [ -z "$f" ] || xdotool windowactivate --sync "$f" key Escape 2>/dev/null || true
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  quiet $run_pid 60 >/dev/null
  step save ctrl+s || return 1
  if (( $(stat -c %s "$dir/run.xml") - size0 != $1 )); then
    run_dropped "$run_name" "saved +$(( $(stat -c %s "$dir/run.xml") - size0 )) bytes, not +$1: keys went astray"
    return 1
  fi
  line+=" saved +$1 bytes, peak RSS $(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 )) MB"
}

# run NAME TITLE ADDED COMMAND...: one run on $dir/page.xml, whose save must add ADDED bytes
# (Geany ends the page with a line break after the key); prints one line, or why it was dropped.
run() {
  local t0 pp added=$3 w; run_name=$1
  local title=$2; shift 3
  cp "$dir/page.xml" "$dir/run.xml"
  run_home=$(make_private_home); private_env "$run_home"
  t0=$(now_ns)
  env "${private_vars[@]}" setsid "$@" "$dir/run.xml" >/dev/null 2>&1 & run_pid=$!
  until w=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) && [ -n "$w" ]; do
    sleep 0.01
    running $run_pid || { run_dropped "$run_name" "ended before its window showed"; rm -rf "$run_home"; return; }
  done
  "$ping" "$w" 50 > "$dir/ping" & pp=$!
  local shown; shown=$(now_ns)
  line="$run_name:"
  if settle "$run_name" $run_pid 600 "" open; then
    line+=$(printf " open %s s cpu %s s stall %s ms," "$(secs $(( settled_ns - t0 )))" "$(secs $settled_cpu)" \
      "$(stall $(ms $shown) $(ms $settled_ns))")
    ! steps "$added" || run_timed "$run_name" "$line"
  fi
  kill $pp 2>/dev/null; wait $pp 2>/dev/null || true
  kill $run_pid 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $run_pid 2>/dev/null || break; sleep 0.05; done
  kill -KILL $run_pid 2>/dev/null || true; wait $run_pid 2>/dev/null || true
  rm -rf "$run_home" "$dir/run.xml"; sleep 0.3
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
for mb in $sizes; do
  for shape in $shapes; do
    page "$mb" "$shape"
    echo "== $mb MB, $shape"
    for i in $(seq "$runs"); do
      run velmorane "Velmorane" 1 "$build/src/app/velmorane"
      [ -z "$peer" ] || run geany "run.xml" 2 geany -i -s -p -n -t -m -c "$dir/geany-conf"
    done
  done
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
