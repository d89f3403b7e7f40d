#!/usr/bin/env bash
# Replace in Files against `sed -i.bak` on the same files, in the same run:
#   bench/replace_in_files.sh [BUILD_DIR] [RUNS] [FILES...]
# FILES (default "1000 10000") pages of 20 KB with 10 matches each, in one folder, on the file
# system of $TMPDIR. Each run gets fresh copies (made and synced before timing); ours is
# replace_in_files_driver (the dialog's ReplaceRun, backups on, every file durable before it
# ends), sed the command line making .bak copies. Medians of RUNS (5) of wall and CPU time (user +
# system), their ratios, and the load: on a busy machine a process that waits for the disk waits
# for a processor again after it, so give the CPU ratio beside the wall one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
shift $(( $# >= 2 ? 2 : $# ))
counts=("$@")
((${#counts[@]})) || counts=(1000 10000)
driver="$build/bench/replace_in_files_driver"
[[ -x "$driver" ]] || { echo "build $driver first (cmake --build $build --target replace_in_files_driver)" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/replace-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

page="$work/page.html"
python3 - "$page" <<'PY'
import sys
line = "<p>Some text of a page, with a foo in it and more words to fill the line.</p>\n"
body = "".join(line if i % 26 else line.replace("foo", "bar") for i in range(260))
# 20 KB with exactly 10 matches
text = body.replace("foo", "baz")
parts = text.split("\n")
for i in range(10):
    parts[i * 25] = parts[i * 25] + " foo"
open(sys.argv[1], "w").write("\n".join(parts)[:20480])
PY

# Runs a command, appends "wall cpu" in seconds to the file $1.
timed() { local out=$1; shift; /usr/bin/time -f '%e %U %S' -o "$out.t" "$@" >/dev/null; awk '{print $1, $2 + $3}' "$out.t" >>"$out"; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
fresh() {   # fresh copies of the page in $1, on disk before timing starts
    rm -rf "$1"; mkdir -p "$1"
    python3 -c 'import sys; b = open(sys.argv[1], "rb").read()
for i in range(int(sys.argv[3])): open(f"{sys.argv[2]}/page{i}.html", "wb").write(b)' "$page" "$1" "$2"
    sync
}

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)   file system: $(stat -f -c %T "$work")"
for n in "${counts[@]}"; do
    : >"$work/ours.times"; : >"$work/sed.times"
    for ((r = 0; r < runs; r++)); do
        fresh "$work/ours" "$n"
        timed "$work/ours.times" "$driver" "$work/ours" foo bar
        fresh "$work/sed" "$n"
        timed "$work/sed.times" sh -c 'cd "$1" && exec sed -i.bak "s/foo/bar/gI" -- page*.html' sh "$work/sed"
        [[ -f "$work/ours/backup/page0.html" ]] || { echo "no backup was made" >&2; exit 1; }
        cmp -s "$work/ours/page0.html" "$work/sed/page0.html" || { echo "ours and sed differ" >&2; exit 1; }
    done
    ow=$(cut -d' ' -f1 "$work/ours.times" | median); oc=$(cut -d' ' -f2 "$work/ours.times" | median)
    sw=$(cut -d' ' -f1 "$work/sed.times" | median); sc=$(cut -d' ' -f2 "$work/sed.times" | median)
    printf '%6d files: ours %.2f s (CPU %.2f s), sed -i.bak %.2f s (CPU %.2f s): ratio wall %.2f, CPU %.2f\n' \
        "$n" "$ow" "$oc" "$sw" "$sc" "$(echo "$ow / $sw" | bc -l)" "$(echo "$oc / $sc" | bc -l)"
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
