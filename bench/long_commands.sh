#!/bin/bash
# How long the commands that work on a whole large page leave the window unanswered, as the user
# meets them: under Xvfb with openbox the program is started on the page, the command's keys are
# typed (after what it needs first: Select All, or a copy and Ctrl+End for a paste) and the
# program is timed from the last key until it is quiet again (a window it opens up and settled),
# with the CPU of the whole process and the longest the main window left a ping unanswered
# (`window_ping`, every 20 ms). The page is then saved (Ctrl+S, a page the command changed) and
# its checksum printed, so that two builds' results can be compared (BASELINE).
#   syntax     Edit > Syntax > XML                 saveas   File > Save As a new .htm name
#   xhtml      Tools > HTML > Convert to XHTML     tidy     Tools > HTML > HTML Tidy (Ctrl+F11)
#   xmltidy    Tools > XML > XML Tidy (Ctrl+F9)    extract  Tools > HTML > Extract Text
#   spelling   Tools > Spelling (F7), until its window shows
#   upper      Select All, Format > Change Case > UPPERCASE
#   capitalize Select All, Format > Change Case > Capitalize
#   blank      Edit > Delete Blank Lines (Shift+Del)
#   bold       Select All, Format > Font Style > Bold (Ctrl+B)
#   paste      Select All, Copy, Ctrl+End, Paste (Ctrl+V): the page twice
#   find       Select All, Edit > Find (Ctrl+F), until its window shows
# A Tidy run that finds something shows its findings' window: it is timed until that shows.
# A command is timed only once it has done what it does, and only then: its end is a quiet
# second (a quiet moment between its keys and its work is not its end), Save As until the new
# file holds the page, Spelling until its window shows; a command that leaves the page as it was,
# or whose result never comes, gives no figure. Each figure carries the load it ran under.
# Pages: `lines` (lines of markup of about 80 bytes, as bench/unanswered.sh makes them), `gbk`
# (a GBK page of markup and Chinese, as bench/save_and_sort.sh makes it) and `oneline` (the page
# one line of markup, a minified page, as bench/long_line.sh makes it).
# Usage: bench/long_commands.sh [BUILD_DIR] [MB] [PAGES] [COMMANDS]
# (BUILD_DIR: build/ beside this folder; MB 100; PAGES "lines gbk"; COMMANDS all of the above).
# With BASELINE set to another build's folder its program takes a turn after ours on each.
# Pages go to a folder of their own, removed at the end. Give the load with the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; mb=${2:-100}; pages=${3:-lines gbk}
commands=${4:-syntax saveas xhtml tidy xmltidy extract spelling upper capitalize blank bold paste find}
baseline=${BASELINE:-}
source "$here/gui_bench_lib.sh"
need_programs long_commands "$build" "$baseline"
for t in openbox python3; do
  command -v $t >/dev/null || { echo "long_commands: $t is missing"; exit 2; }
done
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }

dir=$(mktemp -d)
run_pid= run_home= pp= wm= xp=
trap 'set +e; end_processes ${pp:-} ${run_pid:-}; end_processes ${wm:-} ${xp:-}
      [ -z "${run_home:-}" ] || rm -rf "$run_home"; rm -rf "$dir"' EXIT
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
sleep 0.5

make_pages() {
  python3 - "$dir" "$1" <<'EOF'
import random, sys
folder, mb = sys.argv[1], int(sys.argv[2])
out, size, n = ['<html><head><title>lines</title></head><body><pre>\n'], 0, 0
while size < mb * 1000000:
    r = '<p id="%d">line %d: request %d served in %d ms</p>\n' % (n, n, n * 7, n % 97)
    if n % 50 == 0:
        r += '\n'
    out.append(r); size += len(r); n += 1
out.append('</pre></body></html>\n')
open(folder + '/lines.html', 'w').write(''.join(out))
rnd = random.Random(5)
lines, size, n = ['<html><head><meta charset="gbk"><title>\u9875\u9762</title></head><body>\n'], 0, 0
while size < mb * 1000000:
    words = ''.join(chr(rnd.randint(0x4E00, 0x9FA5)) for _ in range(rnd.randint(12, 30)))
    line = '<p id="r%d">%s\uff0c\u7b2c%d\u884c ok</p>\n' % (n, words, n)
    if n % 50 == 0:
        line += '\n'
    lines.append(line); size += len(line.encode('gbk')); n += 1
lines.append('</body></html>\n')
open(folder + '/gbk.html', 'wb').write(''.join(lines).encode('gbk'))
parts, size, n = [], 0, 0
while size < mb * 1000000:
    r = '<p class="row" id="r%d">Row %d &amp; <b>bold</b> text <!-- note --></p> ' % (n, n)
    parts.append(r); size += len(r); n += 1
open(folder + '/oneline.html', 'w').write(''.join(parts))
EOF
}

# done_by COMMAND LIMIT_S: waits for what COMMAND leaves when it has run (the Save As file whole,
# the Spelling or Find window); true at once for the others, which the saved page tells. False when it
# did not come within LIMIT_S or the program ended.
has_run() {
  case $1 in
    saveas) cmp -s "$dir/saved-as.htm" "$dir/run.html" ;;
    spelling) [ -n "$(xdotool search --onlyvisible --name '^Spelling$' 2>/dev/null)" ] ;;
    find) [ -n "$(xdotool search --onlyvisible --name '^Find$' 2>/dev/null)" ] ;;
    *) true ;;
  esac
}
done_by() { wait_for "$2" has_run "$1"; }

stall() { awk -v a="$1" -v b="$2" '$1 >= a && $1 <= b && $2 > m { m = $2 } END { printf "%.0f", m }' "$dir/ping"; }
ms() { echo $(( $1 / 1000000 )); }
secs() { echo "scale=2; $1 / 10^9" | bc; }

# keys COMMAND: what the command needs first, then (after a quiet wait) its own keys.
before() {
  case $1 in
    upper|capitalize|bold|find) xdotool key --clearmodifiers ctrl+a ;;
    paste) xdotool key --clearmodifiers ctrl+a; quiet $run_pid 120 "$allowance" >/dev/null
           xdotool key --clearmodifiers ctrl+c; quiet $run_pid 120 "$allowance" >/dev/null
           xdotool key --clearmodifiers ctrl+End ;;
  esac
}
command_keys() {
  case $1 in
    syntax) xdotool key --clearmodifiers alt+e Up Right; sleep 0.3; xdotool type --delay 50 XML; xdotool key Return ;;
    saveas) xdotool key --clearmodifiers alt+f a; sleep 1; xdotool type --delay 10 "$dir/saved-as.htm"; xdotool key Return ;;
    xhtml) xdotool key --clearmodifiers alt+t h c ;;
    tidy) xdotool key --clearmodifiers ctrl+F11 ;;
    xmltidy) xdotool key --clearmodifiers ctrl+F9 ;;
    extract) xdotool key --clearmodifiers alt+t h e ;;
    spelling) xdotool key --clearmodifiers F7 ;;
    upper) xdotool key --clearmodifiers alt+o h u ;;
    capitalize) xdotool key --clearmodifiers alt+o h Up Return ;;
    blank) xdotool key --clearmodifiers shift+Delete ;;
    bold) xdotool key --clearmodifiers ctrl+b ;;
    paste) xdotool key --clearmodifiers ctrl+v ;;
    find) xdotool key --clearmodifiers ctrl+f ;;
  esac
}

# run NAME BUILD PAGE COMMAND: one fresh program on the page; prints one line.
run() {
  local name=$1 program=$2/src/app/velmorane page=$3 command=$4 c0 t0 end w sum
  cp "$dir/$page.html" "$dir/run.html"
  start_focused "$name" Velmorane env LC_ALL=C.UTF-8 "$program" "$dir/run.html" || return 0
  w=$run_wid
  "$ping" "$w" 20 > "$dir/ping" & pp=$!
  allowance=$(pinged_allowance $run_pid)
  xdotool mousemove --window "$w" 500 350 click 1
  quiet $run_pid 60 "$allowance" >/dev/null
  before "$command"
  quiet $run_pid 120 "$allowance" >/dev/null
  c0=$(cpu_ns $run_pid); t0=$(now_ns)
  command_keys "$command"
  if ! done_by "$command" 900; then
    run_dropped "$name $page $command" "its result never came"
  else
    end=($(quiet $run_pid 900 "$allowance" 1000))
    if [ "${end[0]}" = never ] || [ "${end[0]}" = gone ]; then
      run_dropped "$name $page $command" "${end[0]}"
    else
      line=$(printf "%s: %s %s %s s cpu %s s stall %s ms, peak RSS %s MB, load %s" "$name" "$page" "$command" \
        "$(secs $(( end[0] - t0 )))" "$(secs $(( end[1] - c0 )))" "$(stall $(ms $t0) $(ms ${end[0]}))" \
        "$(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 ))" "$(cut -d' ' -f1 /proc/loadavg)")
      case $command in
        syntax|spelling|find) run_timed "$name $page $command" "$line" ;;
        saveas) run_timed "$name $page $command" "$line, saved $(md5sum < "$dir/saved-as.htm" | cut -c1-12)" ;;
        *) xdotool key --clearmodifiers Escape; sleep 0.3
           xdotool windowactivate --sync "$w" 2>/dev/null || true
           sum=$(md5sum < "$dir/run.html")
           xdotool key --clearmodifiers ctrl+s; quiet $run_pid 300 "$allowance" >/dev/null
           if [ "$(md5sum < "$dir/run.html")" = "$sum" ]; then
             run_dropped "$name $page $command" "the page is as it was: the command did not run"
           else
             run_timed "$name $page $command" "$line, saved $(md5sum < "$dir/run.html" | cut -c1-12)"
           fi ;;
      esac
    fi
  fi
  end_processes $pp; pp=
  stop_program; run_pid=; rm -f "$dir"/run.* "$dir/saved-as.htm"
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
make_pages "$mb"
for page in $pages; do
  for command in $commands; do
    run velmorane "$build" "$page" "$command"
    [ -z "$baseline" ] || run baseline "$baseline" "$page" "$command"
  done
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
