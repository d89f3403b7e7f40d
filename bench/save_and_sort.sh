#!/bin/bash
# A save in a legacy charset and Sort Text of a large page as the user meets them, beside the
# system's tools doing the same conversion and the same sort: under Xvfb with openbox the
# program is started on the page, a key is typed at its end (Ctrl+End, "x") and then
#   gbk        the GBK page (lines of markup and Chinese) is saved (Ctrl+S); beside it
#              `iconv -f utf-8 -t gbk` of the same text, as the program holds it, with the x;
#   gbk-held   the same page with a byte GBK gives no character on every line (a lead before
#              '.', a million held sequences at 100 MB), saved in GBK (iconv cannot convert
#              it: its figure is that of the plain page's text);
#   utf8-held  that page with its declaration changed to utf-8 instead (the x not typed), so
#              saved as UTF-8: each held sequence a U+FFFD;
#   sort       a page of lines of random words (a .txt), Select All, Tools > Sort Text > Case
#              Sensitive; beside it `LC_ALL=C sort` of the same lines (the same order for
#              them), whose output the saved page must equal;
#   sort-nocase  the same with Tools > Sort Text > Non Case sensitive (C locale: the case
#              folded; `LC_ALL=C sort -f` beside it, not compared);
# each timed from its key until the program is quiet again (under 10 ms of CPU in 300 ms, the
# pings' own cost allowed) and a saved file has taken the old one's place, with the CPU time of the whole process (threads that ended
# included) and the longest the main window left a ping unanswered (`window_ping`, every 20
# ms). The saved file is checked: the page as read with the x (gbk: equal to iconv's output;
# utf8-held: valid UTF-8 declaring utf-8).
# Peers are timed by /usr/bin/time (user + system), the median of three runs.
# Usage: bench/save_and_sort.sh [BUILD_DIR] [RUNS] [MB] [STEPS]
# (BUILD_DIR: build/ beside this folder; RUNS 2; MB 100; STEPS "gbk gbk-held utf8-held sort
# sort-nocase"). With BASELINE set to another build's folder its program takes a turn in each
# run. Pages go to a folder of their own, removed at the end. Give the load with the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-2}; mb=${3:-100}; steps=${4:-gbk gbk-held utf8-held sort sort-nocase}
baseline=${BASELINE:-}
source "$here/gui_bench_lib.sh"
need_programs save_and_sort "$build" "$baseline"
check_cpu_ns
for t in openbox iconv python3; do
  command -v $t >/dev/null || { echo "save_and_sort: $t is missing"; exit 2; }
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

# pages: page-gbk.html, page-held.html (GBK bytes), their text as UTF-8 with the x typed
# (gbk.utf8), and lines.txt (random words, a line break at the end).
make_pages() {
  python3 - "$dir" "$1" <<'EOF'
import random, sys
folder, mb = sys.argv[1], int(sys.argv[2])
rnd = random.Random(5)
head = '<html><head><meta charset="gbk"><title>\u9875\u9762</title></head><body>\n'
lines, held, size = [head], [head.encode('gbk')], 0
n = 0
while size < mb * 1000000:
    words = ''.join(chr(rnd.randint(0x4E00, 0x9FA5)) for _ in range(rnd.randint(12, 30)))
    line = '<p id="r%d">%s\uff0c\u7b2c%d\u884c ok</p>' % (n, words, n)
    lines.append(line + '\n')
    held.append(line.encode('gbk') + bytes([0x81 + n % 127]) + b'.\n')
    size += len(line.encode('gbk')) + 1
    n += 1
tail = '</body></html>\n'
lines.append(tail)
text = ''.join(lines)
open(folder + '/page-gbk.html', 'wb').write(text.encode('gbk'))
open(folder + '/gbk.utf8', 'wb').write(text.encode('utf-8') + b'x')
open(folder + '/page-held.html', 'wb').write(b''.join(held) + tail.encode('gbk'))
words = ['alpha', 'Beta', 'gamma', 'delta', 'Echo', 'fox', 'golf', 'hotel', 'India', 'juliet', 'kilo',
         'Lima', 'mike', 'november', 'oscar', 'Papa', 'quebec', 'romeo', 'sierra', 'tango', '_under', '[b]']
out, size = [], 0
while size < mb * 1000000:
    line = ' '.join(rnd.choice(words) for _ in range(rnd.randint(3, 14))) + ' %d' % rnd.randint(0, 99999)
    out.append(line)
    size += len(line) + 1
open(folder + '/lines.txt', 'w').write('\n'.join(out) + '\n')
EOF
}

stall() { awk -v a="$1" -v b="$2" '$1 >= a && $1 <= b && $2 > m { m = $2 } END { printf "%.0f", m }' "$dir/ping"; }
ms() { echo $(( $1 / 1000000 )); }
secs() { echo "scale=2; $1 / 10^9" | bc; }

# cpu_of COMMAND...: the user + system seconds the command took, the median of three runs.
cpu_of() {
  local i
  for i in 1 2 3; do
    /usr/bin/time -f '%U %S' -o "$dir/time" "$@" > "$dir/peer.out"
    awk '{ printf "%.2f\n", $1 + $2 }' "$dir/time"
  done | sort -n | sed -n 2p
}

# settled STEP: quiet's answer once the program is quiet and, for a save, the file replaced:
# a save may wait for the disk, the program idle, before its new file takes the old one's name.
# "unsaved" when the file is still the old one a minute after the program went quiet (the key
# lost, or the save not made): the run fails rather than waits for good.
settled() {
  local end idle=
  while :; do
    end=($(quiet $run_pid 900 "$allowance"))
    [ "${end[0]}" = never ] || [[ $1 == sort* ]] || [ "$(stat -c %i "$dir"/run.*)" != "$inode" ] && break
    idle=${idle:-$(now_ns)}
    (( $(now_ns) - idle < 60000000000 )) || { echo unsaved; return; }
  done
  echo "${end[@]}"
}

# run NAME BUILD STEP: one fresh program on the step's page; prints one line.
run() {
  local name=$1 program=$2/src/app/velmorane step=$3 page c0 t0 end w
  case $step in
    gbk) page=page-gbk.html ;; gbk-held|utf8-held) page=page-held.html ;; *) page=lines.txt ;;
  esac
  cp "$dir/$page" "$dir/run.${page##*.}"; inode=$(stat -c %i "$dir/run.${page##*.}")
  start_focused "$name" Velmorane env LC_ALL=C.UTF-8 "$program" "$dir/run.${page##*.}" || return 0
  w=$run_wid
  "$ping" "$w" 20 > "$dir/ping" & pp=$!
  allowance=$(pinged_allowance $run_pid)
  xdotool mousemove --window "$w" 500 350 click 1
  quiet $run_pid 60 "$allowance" >/dev/null
  case $step in
    sort|sort-nocase) xdotool key --clearmodifiers ctrl+a ;;
    utf8-held) xdotool key --clearmodifiers ctrl+Home; quiet $run_pid 60 "$allowance" >/dev/null
               xdotool key --repeat 27 --delay 10 Right; xdotool key --repeat 3 --delay 10 Delete
               xdotool type --delay 10 utf-8 ;;
    *) xdotool key --clearmodifiers ctrl+End; xdotool type --delay 0 x ;;
  esac
  quiet $run_pid 60 "$allowance" >/dev/null
  c0=$(cpu_ns $run_pid); t0=$(now_ns)
  case $step in
    sort) xdotool key --clearmodifiers alt+t s c ;;
    sort-nocase) xdotool key --clearmodifiers alt+t s n ;;
    *) xdotool key --clearmodifiers ctrl+s ;;
  esac
  end=($(settled "$step"))
  if [ "${end[0]}" = never ] || [ "${end[0]}" = unsaved ]; then
    line="$name: $step failed: $( [ "${end[0]}" = never ] && echo "never quiet" || echo "the file was never replaced")"
  else
    line=$(printf "%s: %s %s s cpu %s s stall %s ms," "$name" "$step" "$(secs $(( end[0] - t0 )))" \
      "$(secs $(( end[1] - c0 )))" "$(stall $(ms $t0) $(ms ${end[0]}))")
    line+=" peak RSS $(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 )) MB"
    case $step in
      sort|sort-nocase) inode=$(stat -c %i "$dir/run.txt"); xdotool key --clearmodifiers ctrl+s
                        [ "$(settled save)" != unsaved ] || line+=", NOT saved after the sort (the file was never replaced)" ;;
    esac
    line+=", $(check "$step")"
  fi
  end_processes $pp; pp=
  echo "$line"
  stop_program; run_pid=; rm -f "$dir"/run.*
}

# check STEP: whether the saved page is what it should be; where it differs when it is not.
check() {
  local expected
  case $1 in
    gbk) expected=$dir/iconv.gbk ;;
    gbk-held) expected=$dir/held-x.html ;;
    sort) expected=$dir/sorted.txt ;;
    sort-nocase) LC_ALL=C sort "$dir/run.txt" > "$dir/resorted.txt"; expected=$dir/sorted.txt ;;
    utf8-held) if head -c 100 "$dir/run.html" | grep -q 'charset="utf-8"' && iconv -f utf-8 -t utf-8 "$dir/run.html" >/dev/null 2>&1
               then echo "saved as UTF-8, $(grep -o $'\uFFFD' "$dir/run.html" | wc -l) U+FFFD"
               else echo "NOT saved as UTF-8: $(head -c 60 "$dir/run.html")"; fi
               return ;;
  esac
  local saved=$dir/run.html
  case $1 in sort) saved=$dir/run.txt ;; sort-nocase) saved=$dir/resorted.txt ;; esac
  if cmp -s "$saved" "$expected"; then
    case $1 in
      gbk) echo "saved as iconv writes it" ;; gbk-held) echo "saved as read, with the x" ;;
      sort) echo "equal to sort's" ;; *) echo "the same lines as the page" ;;
    esac
  else
    echo "NOT as expected: $(cmp "$saved" "$expected" 2>&1 | head -1), sizes $(stat -c %s "$saved") and $(stat -c %s "$expected")"
  fi
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
make_pages "$mb"
for step in $steps; do
  case $step in
    gbk-held) { cat "$dir/page-held.html"; printf x; } > "$dir/held-x.html" ;;
    gbk) iconv -f utf-8 -t gbk "$dir/gbk.utf8" > "$dir/iconv.gbk"
         echo "$step: iconv -f utf-8 -t gbk cpu $(cpu_of iconv -f utf-8 -t gbk "$dir/gbk.utf8") s" ;;
    sort) LC_ALL=C sort "$dir/lines.txt" > "$dir/sorted.txt"
          echo "$step: LC_ALL=C sort cpu $(cpu_of env LC_ALL=C sort "$dir/lines.txt") s" ;;
    sort-nocase) LC_ALL=C sort "$dir/lines.txt" > "$dir/sorted.txt"
                 echo "$step: LC_ALL=C sort -f cpu $(cpu_of env LC_ALL=C sort -f "$dir/lines.txt") s" ;;
  esac
  for i in $(seq "$runs"); do
    run velmorane "$build" "$step"
    [ -z "$baseline" ] || run baseline "$baseline" "$step"
  done
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
