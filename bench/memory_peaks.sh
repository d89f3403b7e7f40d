#!/bin/bash
# The peak memory of each step a user takes on a large page, the figures behind the rule that
# decides whether a file is opened and whether a later step that copies the text may run
# (src/platform/text/memorybudget.cpp). Under Xvfb with openbox the program is started on the
# page for each run (RUNS) of steps: "edit" Ctrl+End, a key typed at the end, Find of a word on
# the last line, Replace All of a word in every record, Save, Undo and Redo of the Replace All;
# "clipboard" Select All and Copy, Paste at the end, Undo and Redo of that paste (then undone),
# Select All and Cut, Undo of the cut; "print" Print Preview, then Print (its dialog cancelled);
# "tidy" HTML Tidy, then its clean-up (Apply); "xml-tidy" XML Tidy, then its clean-up;
# "validate" Validate XML; "charset" a save in another character set (the declaration made
# windows-1252); "tree" the XML Tree View left open, then Replace All and Save; "held" the last
# fifth copied, pasted at the end and the paste undone (the clipboard and the undo held), then
# Replace All and Save; "held-tree" both, the tree opened after the paste is undone; "sort" Tools >
# Sort Text of the whole fresh page; "rewrites" Select All and Copy, then UPPERCASE, Delete Blank
# Lines (each of the whole page, the clipboard held) and Save; "tree-upper" the tree view left
# open, then UPPERCASE of the whole page and Save; "spelling" Tools > Spelling of the whole page (F7),
# then its Start; "tree-count" the tree view left open, then Tools > Word Count, UPPERCASE of the
# whole page from the menu and Save. A step the
# rule refuses shows "+0" (its message is closed). A
# fresh start for each run keeps a step's figure from being lowered by what an earlier step let
# go of and the allocator kept. Each step is waited for until the program is quiet, and
# whatever it left open above the main window (a report, a preview, a refusal) is closed. Before
# each step the peak resident size is reset (/proc/PID/clear_refs), so each step's own peak is
# read after it. Each is given in MB, in bytes for each byte of the page above the empty program
# (the program on an empty page, quiet), after "+" in bytes a byte above what the program held
# just before the step (what the rule asks of a step), and after "kept" what it still held once
# quiet; the worst of each shape and of each step are at the end.
# Shapes: "lines" (records of about 100 bytes a line), "one" (the same records on one line),
# "cjk" (records of kanji and kana on one line: three bytes a character); and pages read in
# another character set, declared in them: "gbk" and "sjis" (records of kanji and kana with little
# markup, a line each, in GBK and Shift_JIS: two bytes a character in the file, three in the
# text), "utf16" (the records of "lines" in UTF-16 with a BOM). Every page ends in a newline, as a saved file does: Ctrl+End then leaves the long line and
# Find comes back to it, which lays it out a second time. The figure above the empty program is
# per byte of the file (what the open is judged by); the figures of a step, "+" and "kept", per
# byte of the page's text as the editor holds it (UTF-8: what a later step asks by). In UTF-8
# the two are one.
# As root on a machine with a memory cgroup (v1 or v2) the program runs in a group of its own
# limited to LIMIT_MB, so that a page too large for the machine ends the program, not others'
# work; "killed" then names the step, and each run ends with the kills the group counted.
# Without one, keep the sizes small.
# Usage: [RUNS="edit clipboard ..."] bench/memory_peaks.sh [BUILD_DIR] [SIZES_MB] [SHAPES] [LIMIT_MB]
# (BUILD_DIR defaults to build/ beside this folder; SIZES_MB "20 40"; SHAPES "lines one cjk";
# LIMIT_MB 4096; RUNS all). Files go to TMPDIR and are removed at the end. Give the load with the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; sizes=${2:-20 40}; shapes=${3:-lines one cjk}; limit_mb=${4:-4096}
source "$here/gui_bench_lib.sh"
need_programs memory_peaks "$build"
command -v openbox >/dev/null || { echo "memory_peaks: openbox is missing (apt-get install -y openbox)"; exit 2; }
program=$build/src/app/velmorane

source "$here/memory_group.sh"

dir=$(mktemp -d)
run_pid= wm= xp= group=
# The group goes once the program has left it.
trap 'set +e; kill ${wm:-} ${xp:-} ${run_pid:-} 2>/dev/null; wait ${run_pid:-} 2>/dev/null; rm -rf "$dir"; remove_memory_group' EXIT
make_memory_group vm-memory-peaks $(( limit_mb << 20 ))
[ -n "$group" ] || echo "memory_peaks: no memory cgroup of our own (needs root): the program runs without a limit"
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
sleep 0.5

# page MB SHAPE: writes $dir/page.xml, of about MB megabytes of text; its last record holds the
# word Find looks for, every record the word Replace All replaces. Sets $file_bytes and
# $text_bytes.
page() {
  local sep='\n' text='request %d served' charset=UTF-8
  case $2 in
    gbk) charset=GBK ;;
    sjis) charset=SHIFT_JIS ;;
    utf16) charset=UTF-16 ;;
  esac
  [ "$2" = one ] || [ "$2" = cjk ] && sep=''
  [ "$2" != cjk ] || text='request %d 件の要求を処理しました。漢字とかなの文'
  LC_ALL=C awk -v bytes=$(( $1 * 1000000 )) -v sep="$sep" -v text="$text" -v charset="$charset" 'BEGIN {
    printf "<?xml version=\"1.0\" encoding=\"%s\"?>%s<log>%s", charset, sep, sep
    for (n = 0; total < bytes - 200; n++) {
      if (charset == "GBK" || charset == "SHIFT_JIS")
        r = sprintf("<p id=\"%d\">request %d 件の要求を処理しました。漢字とかなの文を読みます。東京の夜景は美しい。上海の外灘の夜。</p>%s", n, n * 7, sep)
      else
        r = sprintf("<entry id=\"%d\" level=\"info\"><time>2024-05-%02d</time><text>" text "</text></entry>%s", n, n % 28 + 1, n * 7, sep)
      printf "%s", r; total += length(r)
    }
    printf "<entry id=\"last\"><text>needleword</text></entry>%s</log>\n", sep
  }' > "$dir/page.utf8"
  text_bytes=$(stat -c %s "$dir/page.utf8")
  if [ $charset = UTF-8 ]; then mv "$dir/page.utf8" "$dir/page.xml"
  else iconv -f UTF-8 -t $charset "$dir/page.utf8" > "$dir/page.xml"; rm "$dir/page.utf8"; fi
  file_bytes=$(stat -c %s "$dir/page.xml")
}

# How often the kernel killed a process of the group for want of memory.
oom_kills() { cat "$group/memory.oom_control" "$group/memory.events" 2>/dev/null | awk '$1 == "oom_kill" { n = $2 } END { print n + 0 }'; }

kb() { awk -v f="$2:" '$1 == f { print $2 }' /proc/$1/status 2>/dev/null; }

# start FILE: starts the program on FILE in the group, waits for its window and until quiet;
# false when the program ends first, shows no window or is not quiet within 600 s.
start() {
  run_home=$(make_private_home); private_env "$run_home"
  env "${private_vars[@]}" setsid sh -c '[ -z "$1" ] || echo $$ > "$1/cgroup.procs" || exit 1; shift; exec "$@"' \
    sh "$group" "$program" "$1" >/dev/null 2>&1 & run_pid=$!
  local waited=0
  until run_wid=$(xdotool search --onlyvisible --name Velmorane 2>/dev/null | head -1) && [ -n "$run_wid" ]; do
    sleep 0.05
    kill -0 $run_pid 2>/dev/null || return 1
    # A window never shown (seen a few times on a loaded machine) ends the run, not the bench.
    (( ++waited < 2400 )) || { echo "memory_peaks: no window after 2 minutes" >&2; return 1; }
  done
  case $(quiet $run_pid 600) in gone|never) return 1 ;; esac
}

stop() {
  kill $run_pid 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $run_pid 2>/dev/null || break; sleep 0.05; done
  kill -KILL $run_pid 2>/dev/null || true; wait $run_pid 2>/dev/null || true
  run_pid=; rm -rf "$run_home"; sleep 0.3
}

# step NAME KEYS...: resets the peak, presses the keys ("type:TEXT" types, "asked:TITLE" answers
# No to a question of that title if one is shown), waits until quiet,
# and adds the step's peak to $line and $dir/steps; false, with no figure for the step, when the
# program is gone or not quiet within 900 s (its peak so far is not the step's).
step() {
  local k peak
  before=$(kb $run_pid VmRSS)
  echo 5 > /proc/$run_pid/clear_refs
  for k in "${@:2}"; do
    case $k in
      type:*) xdotool type --delay 0 -- "${k#type:}" ;;
      asked:*) for _ in $(seq 20); do
                 [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" != "${k#asked:}" ] || { xdotool key Escape; break; }
                 sleep 0.1
               done ;;
      *) xdotool key --clearmodifiers "$k" ;;
    esac
    sleep 0.2
  done
  case $(quiet $run_pid 900) in
    gone) line+=" $1 killed"; return 1 ;;
    never) line+=" $1 not quiet within 900 s, no figure"; return 1 ;;
  esac
  peak=$(kb $run_pid VmHWM); after=$(kb $run_pid VmRSS)
  [ -n "$peak" ] || { line+=" $1 killed"; return 1; }
  record "$1" "$peak"
}

# record NAME PEAK_KB: one step's figures.
# A step's own figure is above what the program held just before it ($before, in kB).
# What it still held when quiet ($after) is given after "kept".
record() {
  local per own kept; per=$(echo "scale=1; ($2 - $base) * 1024 / $file_bytes" | bc)
  own=$(echo "scale=1; ($2 - ${before:-$base}) * 1024 / $text_bytes" | bc)
  kept=$(echo "scale=1; (${after:-$2} - ${before:-$base}) * 1024 / $text_bytes" | bc)
  line+=" $1 $(( $2 / 1024 )) MB ($per, +$own, kept $kept),"
  echo "$shape $mb $1 $per $own $kept" >> "$dir/steps"
}

# close: closes what a step left open above the main window (a message, a report, a preview),
# if anything, and waits until quiet; never a key into the page itself.
close() {
  local n
  for n in 1 2 3; do
    [ "$(xdotool getactivewindow 2>/dev/null)" != "$run_wid" ] || break
    xdotool key Escape; quiet $run_pid 60 >/dev/null
  done
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available${group:+, limit $limit_mb MB in $group}"
: > "$dir/empty.xml"
start "$dir/empty.xml" || { echo "the program ended, showed no window or was not quiet on an empty page: no figure"; exit 1; }
base=$(kb $run_pid VmRSS)
echo "empty program: $(( base / 1024 )) MB resident"
stop
: > "$dir/steps"
# replace_save: Replace All of a word in every record, then Save.
replace_save() {
  step replace-all ctrl+h alt+n ctrl+a type:request alt+p ctrl+a type:query alt+a \
    && { xdotool key Escape; quiet $run_pid 60 >/dev/null; } \
    && step save ctrl+s \
    && line+=" saved $(( $(stat -c %s "$dir/run.xml") - size0 )) bytes more,"
}

# tree_view: Tools > XML > Tree View of the file (a changed page not saved first), read whole and
# left open; the keys go back to the page.
tree_view() {
  step tree-view alt+t x t "asked:XML Tree" || return 1
  xdotool windowactivate --sync "$run_wid" 2>/dev/null || true
  quiet $run_pid 60 >/dev/null
}

# held: the last fifth of the page copied (the whole of a one-line page), pasted at the end and
# the paste undone: the clipboard is the program's and the undo keeps the pasted text.
held() {
  local lines; lines=$(wc -l < "$dir/run.xml")
  if (( lines > 10 )); then
    step select-fifth ctrl+g type:$(( lines * 4 / 5 )) Return ctrl+shift+End && close || return 1
  else
    step select-all ctrl+a || return 1
  fi
  step copy ctrl+c && close && step paste ctrl+End ctrl+v && close && step undo ctrl+z
}

# steps RUN: the steps of one run, each measured above what the run held before it.
steps() {
  case $1 in
    edit)
      step end ctrl+End && step key type:x \
        && step find ctrl+f type:needleword Return && { xdotool key Escape; quiet $run_pid 60 >/dev/null; } \
        && replace_save && step undo-replace ctrl+z && step redo-replace ctrl+y
      ;;
    clipboard)
      step copy ctrl+a ctrl+c && close \
        && step paste ctrl+End ctrl+v && close \
        && step undo ctrl+z && step redo ctrl+y \
        && { xdotool key ctrl+z; quiet $run_pid 60 >/dev/null; } \
        && step cut ctrl+a ctrl+x && close \
        && step undo-cut ctrl+z
      ;;
    print) step preview alt+f i && close && step print ctrl+p && close ;;
    tidy) step tidy ctrl+F11 Return && step tidy-clean-up alt+a && close ;;
    xml-tidy) step xml-tidy ctrl+F9 && step xml-tidy-clean-up alt+a && close ;;
    charset) step save-charset ctrl+Home ctrl+f type:UTF-8 Return Escape type:windows-1252 ctrl+s && close ;;
    validate) step validate alt+t x v && close ;;
    tree) tree_view && replace_save ;;
    held) held && replace_save ;;
    held-tree) held && tree_view && replace_save ;;
    sort) step sort ctrl+a alt+t s n && close ;;
    rewrites)
      step copy ctrl+a ctrl+c && close \
        && step uppercase ctrl+a ctrl+shift+u && close \
        && step blank-lines ctrl+a shift+Delete && close \
        && step save ctrl+s && close
      ;;
    tree-upper) tree_view && step uppercase ctrl+a ctrl+shift+u && close && step save ctrl+s && close ;;
    spelling) step spelling F7 && step spelling-start alt+s && close && close ;;
    tree-count)
      tree_view && step word-count alt+t w && close \
        && step uppercase ctrl+a alt+o h u && close && step save ctrl+s && close
      ;;
  esac
}

for mb in $sizes; do
  for shape in $shapes; do
    page "$mb" "$shape"
    for run in ${RUNS:-edit clipboard print tidy xml-tidy validate charset tree held held-tree sort rewrites tree-upper spelling tree-count}; do
      cp "$dir/page.xml" "$dir/run.xml"; size0=$(stat -c %s "$dir/run.xml")
      line="$shape $mb MB, $run (MB, bytes a byte above the empty program, + above the step before):"
      if ! start "$dir/run.xml"; then echo "$line open killed, not shown or not quiet: no figure"; stop; continue; fi
      before=$base; after=$(kb $run_pid VmRSS); record open "$(kb $run_pid VmHWM)"
      xdotool windowfocus --sync "$run_wid" 2>/dev/null || true
      xdotool mousemove --window "$run_wid" 500 350 click 1
      quiet $run_pid 60 >/dev/null
      kills0=$(oom_kills)
      steps $run || true
      [ -z "$group" ] || line+=" oom kills $(( $(oom_kills) - kills0 ))"
      echo "$line"
      stop
      rm -f "$dir/run.xml"
    done
  done
done
echo "worst step of each shape (bytes a byte above the empty program):"
sort -k4,4gr "$dir/steps" | awk '!seen[$1]++ { printf "  %s: %s at %s MB (%s)\n", $1, $4, $2, $3 }'
echo "worst of each step above what the program held before it (bytes a byte of the page):"
sort -k5,5gr "$dir/steps" | awk '!seen[$3]++ { printf "  %s: +%s, kept %s (%s, %s MB)\n", $3, $5, $6, $1, $2 }'
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
