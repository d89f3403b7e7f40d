#!/bin/bash
# Print, Print Preview, Print Code and Import As HTML of large pages, timed as the window sees
# them and checked by what they print. Under Xvfb with openbox the program is started on a page;
# `window_ping` pings its main window every 20 ms all along, and each step's stall is the longest
# ping round trip from its key until the program is quiet again (with the process's CPU time):
#   print    Ctrl+P, then Return in the print dialog (to the private home's print.pdf);
#   preview  File > Print Preview until its window shows, its page count read from its title;
#   code     File > Print Code, Print, to the same file;
#   import   File > Import As HTML of the page itself, until the new page is there.
# Each PDF printed holds the page's text: pdftotext's text without white space and without the
# page numbers is the page's without white space, and the preview counts the print's pages. A PDF
# is read once it is whole; a step whose PDF never is gives no figure.
# PAGES are files (UTF-8); without any, pages of lines of about 80 bytes of 10 and 100 MB are
# made in OUT (default /tmp/print-unanswered) and removed at the end, and with ONE_LINE="3 10"
# (say) minified pages of those MB too: one line of numbered cells of about 30 bytes. MEMORY_LIMIT (8G) caps the
# program through a memory cgroup of the bench's own when the machine has one.
# Usage: bench/print_unanswered.sh [BUILD_DIR] [STEPS] [PAGE...]
# (BUILD_DIR: build/ beside this folder; STEPS "print preview code import"). Give the load with
# the figures.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}"); steps=${2:-print preview code import}; shift 2 2>/dev/null || shift $#
out=${OUT:-/tmp/print-unanswered}
source "$here/gui_bench_lib.sh"
need_programs print-unanswered "$build"
for t in openbox pdftotext pdfinfo python3; do
  command -v $t >/dev/null || { echo "print-unanswered: $t is missing (apt-get install -y openbox poppler-utils python3)"; exit 2; }
done
ping=$build/bench/window_ping
[ -x "$ping" ] || { echo "no $ping: build the window_ping target (needs the X11 headers)"; exit 2; }
source "$here/memory_group.sh"

mkdir -p "$out"; dir=$out
pages=("$@") made=() pp= wm= xp= group= run_pid= run_home=
trap 'set +e; end_processes ${pp:-} ${run_pid:-}; end_processes ${wm:-} ${xp:-}
      rm -f "${made[@]}" "$out"/ping; [ -z "${run_home:-}" ] || rm -rf "$run_home"; remove_memory_group' EXIT
if (( ${#pages[@]} == 0 )); then
  for mb in 10 100; do
    awk -v bytes=$(( mb * 1000000 )) 'BEGIN {
      for (n = 0; total < bytes; n++) {
        r = sprintf("<p>line %d: request %d served in %d ms</p>", n, n * 7, n % 97)
        print r; total += length(r) + 1
      }
    }' > "$out/lines$mb.html"
    pages+=("$out/lines$mb.html"); made+=("$out/lines$mb.html")
  done
  for mb in ${ONE_LINE:-}; do
    awk -v bytes=$(( mb * 1000000 )) 'BEGIN {
      for (n = 0; total < bytes; n++) { r = sprintf("<td id=\"r%d\">t%06d</td> ", n, n); printf "%s", r; total += length(r) }
    }' > "$out/oneline$mb.html"
    pages+=("$out/oneline$mb.html"); made+=("$out/oneline$mb.html")
  done
fi
start_private_display || exit 2; xp=$xvfb_pid
openbox >/dev/null 2>&1 & wm=$!
make_memory_group print-unanswered "${MEMORY_LIMIT:-8G}"
sleep 0.5

stall() { awk -v a="$1" -v b="$2" '$1 >= a && $1 <= b && $2 > m { m = $2 } END { printf "%.0f", m }' "$out/ping"; }
ms() { echo $(( $1 / 1000000 )); }
secs() { echo "scale=2; $1 / 10^9" | bc; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# wait_window TITLE LIMIT_S: waits for a window whose title matches; false when none came.
shown() { [ -n "$(window_named "$1")" ]; }
wait_window() { wait_for "$2" shown "$1"; }

# whole_pdf FILE LIMIT_S: waits until FILE is a whole PDF (its trailer written, pdfinfo reads it)
# while the program runs; false when it is not within LIMIT_S. A print goes on after a quiet
# moment (its dialog closing), and its file is read only once it is all there.
is_whole_pdf() { [ -s "$1" ] && tail -c 64 "$1" | grep -q '%%EOF' && pdfinfo "$1" >/dev/null 2>&1; }
whole_pdf() { wait_for "$2" is_whole_pdf "$1"; }

# timed NAME K0 C0: " NAME wall s cpu s stall ms;" from the key at K0 (CPU C0) until quiet.
timed() {
  settle "$page_name" $run_pid 3600 "$allowed" "$1" || return 1
  line+=$(printf " %s %s s cpu %s s stall %s ms;" "$1" "$(secs $(( settled_ns - $2 )))" \
    "$(secs $(( settled_cpu - $3 )))" "$(stall $(ms $2) $(ms $settled_ns))")
}

# same_text PDF [numbered]: whether the PDF holds the page's text (white space and page numbers
# aside). Print Code's pages also number the lines, in a column of their own that pdftotext gives
# apart: with "numbered", lines of a number alone are left out on both sides.
same_text() {
  pdftotext "$1" "$out/printed.txt" && python3 - "$page" "$out/printed.txt" "${2:-}" <<'EOF'
import re, sys
numbered = sys.argv[3] == "numbered"
number = re.compile(r"\s*\d+\s*$")
page = open(sys.argv[1], encoding="utf-8").read()
if numbered:
    page = "\n".join(l for l in page.split("\n") if not number.match(l))
pages = open(sys.argv[2], encoding="utf-8").read().split("\f")
kept = []
for n, text in enumerate(pages, 1):
    lines = [l for l in text.split("\n") if l.strip() not in (str(n), "Page %d" % n)]
    if numbered:
        lines = [l for l in lines if not number.match(l)]
    kept.append("".join(lines))
strip = lambda s: re.sub(r"\s+", "", s)
sys.exit(0 if strip("".join(kept)) == strip(page) else 1)
EOF
  local same=$?; rm -f "$out/printed.txt"; return $same
}

# unfooted PDF: how many pages lack their "Page n" footer (Print Code numbers its pages).
unfooted() {
  pdftotext "$1" - | python3 -c '
import sys
pages = sys.stdin.read().split("\f")[:-1]
print(sum(1 for n, text in enumerate(pages, 1) if "Page %d" % n not in text.split("\n")))'
}

run() {
  local w c0 k0 pdf pdf_pages=
  run_home=$(make_private_home); private_env "$run_home"; pdf=$run_home/print.pdf
  (cd "$(dirname "$page")" && exec env "${private_vars[@]}" setsid "$build/src/app/velmorane" "$page" >/dev/null 2>&1) & run_pid=$!
  [ -z "$group" ] || echo $run_pid > "$group/cgroup.procs"
  wait_window '^Velmorane$' 600 || { run_dropped "$page_name" "no window"; return 1; }
  w=$(window_named '^Velmorane$')
  settle "$page_name" $run_pid 600 || return 1
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  "$ping" "$w" 20 > "$out/ping" & pp=$!
  allowed=$(pinged_allowance $run_pid)
  line="$page_name:"
  for step in $steps; do
    c0=$(cpu_ns $run_pid); k0=$(now_ns)
    case $step in
    print)
      xdotool key ctrl+p
      wait_window '^Print$' 3600 || { run_dropped "$page_name" "no print dialog"; return 1; }
      timed "print-dialog" "$k0" "$c0" || return 1
      c0=$(cpu_ns $run_pid); k0=$(now_ns); rm -f "$pdf"
      xdotool key Return
      whole_pdf "$pdf" 3600 || { run_dropped "$page_name" "print: no whole PDF"; return 1; }
      timed print "$k0" "$c0" || return 1
      pdf_pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
      if same_text "$pdf"; then line+=" $pdf_pages pages, every line;"; else line+=" $pdf_pages pages, TEXT DIFFERS;"; fi ;;
    preview)
      xdotool key alt+f i
      wait_window '^Print Preview' 3600 || { run_dropped "$page_name" "no preview"; return 1; }
      timed preview "$k0" "$c0" || return 1
      local of; of=$(xdotool getwindowname "$(window_named '^Print Preview')" | sed 's/.* of //')
      line+=" preview $of pages${pdf_pages:+ (the print $pdf_pages)};"
      xdotool key Escape; settle "$page_name" $run_pid 600 "$allowed" || return 1 ;;
    code)
      [ -n "$pdf_pages" ] || { line+=" code: needs print first (the printer);"; continue; }
      xdotool key alt+f d
      wait_window '^Print Code Options$' 600 || { run_dropped "$page_name" "no Print Code dialog"; return 1; }
      settle "$page_name" $run_pid 600 "$allowed" || return 1
      rm -f "$pdf"; c0=$(cpu_ns $run_pid); k0=$(now_ns)
      # "&Print in color" shares the button's letter: the second Alt+P reaches the button.
      xdotool key alt+p alt+p space
      whole_pdf "$pdf" 3600 || { run_dropped "$page_name" "code: no whole PDF"; return 1; }
      timed code "$k0" "$c0" || return 1
      if same_text "$pdf" numbered; then line+=" code $(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }') pages, every line"
      else line+=" code TEXT DIFFERS"; fi
      line+=", $(unfooted "$pdf") pages without their footer;" ;;
    import)
      xdotool key alt+f h
      wait_window '^Import$' 600 || { run_dropped "$page_name" "no Import dialog"; return 1; }
      settle "$page_name" $run_pid 600 "$allowed" || return 1
      # A copy: the page itself is open, and the import would only bring its window forward.
      cp "$page" "$run_home/import.html"
      xdotool type --delay 0 "$run_home/import.html"
      c0=$(cpu_ns $run_pid); k0=$(now_ns)
      xdotool key Return
      timed import "$k0" "$c0" || return 1 ;;
    esac
  done
  line+=" peak RSS $(( $(awk '/VmHWM/{print $2}' /proc/$run_pid/status) / 1024 )) MB"
  run_timed "$page_name" "$line"
  end_processes $pp; pp=
  end_processes $run_pid; run_pid=; rm -rf "$run_home"; run_home=
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg), $(awk '/MemAvailable/{printf "%.1f GB", $2/1048576}' /proc/meminfo) available"
for page in "${pages[@]}"; do
  page=$(realpath "$page"); page_name=$(basename "$page")
  run || true
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
