#!/usr/bin/env bash
# Replace in Files against `sed -i.bak` on the same files, in the same run:
#   bench/replace_in_files.sh [BUILD_DIR] [RUNS] [FILES...]
# FILES (default "1000 10000") pages of 20 KB with 10 matches each, in one folder, on the file
# system of $TMPDIR. Each run gets fresh copies (made and synced before timing); ours is
# replace_in_files_driver (the dialog's ReplaceRun, backups on, every file durable before it
# ends), sed the command line making .bak copies. Medians of RUNS (5), the ratio and the load.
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

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
fresh() {   # fresh copies of the page in $1, on disk before timing starts
    rm -rf "$1"; mkdir -p "$1"
    for ((i = 0; i < $2; i++)); do cp "$page" "$1/page$i.html"; done
    sync
}

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)   file system: $(stat -f -c %T "$work")"
for n in "${counts[@]}"; do
    ours=(); seds=()
    for ((r = 0; r < runs; r++)); do
        fresh "$work/ours" "$n"
        t0=$(now); "$driver" "$work/ours" foo bar >/dev/null; t1=$(now)
        ours+=("$(echo "$t1 - $t0" | bc -l)")
        fresh "$work/sed" "$n"
        t0=$(now); (cd "$work/sed" && sed -i.bak 's/foo/bar/gI' -- page*.html); t1=$(now)
        seds+=("$(echo "$t1 - $t0" | bc -l)")
        [[ -f "$work/ours/backup/page0.html" ]] || { echo "no backup was made" >&2; exit 1; }
        cmp -s "$work/ours/page0.html" "$work/sed/page0.html" || { echo "ours and sed differ" >&2; exit 1; }
    done
    o=$(printf '%s\n' "${ours[@]}" | median); s=$(printf '%s\n' "${seds[@]}" | median)
    printf '%6d files: ours %.3f s, sed -i.bak %.3f s, ratio %.2f (runs: %s | %s)\n' "$n" "$o" "$s" \
        "$(echo "$o / $s" | bc -l)" "${ours[*]}" "${seds[*]}"
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
