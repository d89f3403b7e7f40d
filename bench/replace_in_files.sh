#!/usr/bin/env bash
# Replace in Files against `sed -i.bak` on the same files, in the same run:
#   bench/replace_in_files.sh [BUILD_DIR] [RUNS] [FILES...]
# FILES (default "1000 10000") pages in one folder, on the file system of $TMPDIR; SCALES
# (default "1", e.g. "1 10") their sizes in 20 KB, with 10 matches each 20 KB; BACKUPS (default
# "on", e.g. "on off") whether ours keeps backups (sed keeps its .bak in every case). Each run gets
# fresh copies (made and synced before timing) for three commands: ours (replace_in_files_driver:
# the dialog's ReplaceRun, backups on, every file durable before it ends) in a folder that takes
# temporary files, where each page is replaced by a rename; ours in a folder that refuses them
# (a folder the user may not write, holding pages and a backup folder the user may), where each
# page is written in place; and sed, the command line making .bak copies. As root, ours runs
# as the user nobody, whom no folder's mode is waived for. Medians of RUNS (5) of wall and CPU
# time (user + system), their ratios, and the load: on a busy machine a process that waits for
# the disk waits for a processor again after it, so give the CPU ratio beside the wall one.
# BASELINE, another build's folder (say, of main), has its driver take a turn in place in each
# run, for a before and after under the same load.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
shift $(( $# >= 2 ? 2 : $# ))
counts=("$@")
((${#counts[@]})) || counts=(1000 10000)
read -ra scales <<<"${SCALES:-1}"
read -ra backups <<<"${BACKUPS:-on}"
driver="$(realpath "$build/bench/replace_in_files_driver" 2>/dev/null || true)"
[[ -x "$driver" ]] || { echo "build $build/bench/replace_in_files_driver first (cmake --build $build --target replace_in_files_driver)" >&2; exit 1; }
baseline=()
if [[ -n "${BASELINE:-}" ]]; then
    baseline=("$(realpath "$BASELINE/bench/replace_in_files_driver" 2>/dev/null || true)")
    [[ -x "${baseline[0]}" ]] || { echo "no replace_in_files_driver in $BASELINE/bench" >&2; exit 1; }
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/replace-bench-XXXXXX")"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 0755 "$work"

# Ours runs as a user of its own; as root, nobody.
as_user=()
if ((EUID == 0)); then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir -p "$work/home"
((EUID == 0)) && chown 65534:65534 "$work/home"

python3 - "$work/page.html" <<'PY'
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

# Runs a command, appends "wall cpu" in seconds to the file $1; one that fails ends the bench
# with its reason, and no figure.
timed() {
    local out=$1; shift
    /usr/bin/time -f '%e %U %S' -o "$out.t" "$@" >/dev/null \
        || { echo "$(basename "$out" .times): $(head -1 "$out.t"): no figure" >&2; exit 1; }
    awk '{print $1, $2 + $3}' "$out.t" >>"$out"
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Fresh copies ($2 pages of $3 × 20 KB) in $1, on disk before timing starts; for ours ($4 set),
# the user's: with "in-place" the folder then refuses new files, its backup folder takes them.
fresh() {
    chmod -R u+w "$1" 2>/dev/null || true
    rm -rf "$1"; mkdir -p "$1"
    python3 -c 'import sys; b = open(sys.argv[1], "rb").read() * int(sys.argv[4])
for i in range(int(sys.argv[3])): open(f"{sys.argv[2]}/page{i}.html", "wb").write(b)' "$work/page.html" "$1" "$2" "$3"
    if [[ -n "${4:-}" ]]; then
        mkdir "$1/backup"
        ((EUID == 0)) && chown -R 65534:65534 "$1"
        [[ "$4" == in-place ]] && chmod 0555 "$1"
    fi
    sync
}
ours=(env VELMORANE_HOME="$work/home" "${as_user[@]}" "$driver")
base=(env VELMORANE_HOME="$work/home" "${as_user[@]}" "${baseline[@]}")
# The commands timed in each run: ours both ways, and the baseline's in place.
kinds=(rename in-place)
((${#baseline[@]})) && kinds+=(baseline)
stat3() { cut -d' ' -f"$2" "$1" | median; }

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)   file system: $(stat -f -c %T "$work")"
for n in "${counts[@]}"; do
    for scale in "${scales[@]}"; do
        for backup in "${backups[@]}"; do
            nobackup=()
            [[ "$backup" == off ]] && nobackup=(nobackup)
            for c in "${kinds[@]}" sed; do : >"$work/$c.times"; done
            for ((r = 0; r < runs; r++)); do
                for c in "${kinds[@]}"; do
                    fresh "$work/$c" "$n" "$scale" "${c/baseline/in-place}"
                    if [[ "$c" == baseline ]]; then
                        timed "$work/$c.times" "${base[@]}" "$work/$c" foo bar "${nobackup[@]}"
                    else
                        timed "$work/$c.times" "${ours[@]}" "$work/$c" foo bar "${nobackup[@]}"
                    fi
                    if [[ "$backup" == on ]]; then
                        [[ -f "$work/$c/backup/page0.html" ]] || { echo "$c: no backup was made" >&2; exit 1; }
                    else
                        [[ ! -e "$work/$c/backup/page0.html" ]] || { echo "$c: a backup was made" >&2; exit 1; }
                    fi
                done
                fresh "$work/sed" "$n" "$scale"
                timed "$work/sed.times" sh -c 'cd "$1" && exec sed -i.bak "s/foo/bar/gI" -- page*.html' sh "$work/sed"
                for c in "${kinds[@]}"; do
                    cmp -s "$work/$c/page0.html" "$work/sed/page0.html" || { echo "$c: ours and sed differ" >&2; exit 1; }
                    cmp -s "$work/$c/page$((n - 1)).html" "$work/sed/page$((n - 1)).html" || { echo "$c: ours and sed differ" >&2; exit 1; }
                done
                [[ -z "$(ls -A "$work/home/data/save-copies" 2>/dev/null)" ]] || { echo "in-place: copies left behind" >&2; exit 1; }
            done
            rw=$(stat3 "$work/rename.times" 1); rc=$(stat3 "$work/rename.times" 2)
            iw=$(stat3 "$work/in-place.times" 1); ic=$(stat3 "$work/in-place.times" 2)
            sw=$(stat3 "$work/sed.times" 1); sc=$(stat3 "$work/sed.times" 2)
            printf '%6d files of %4d KB, backups %-3s: by rename %.2f s (CPU %.2f s), in place %.2f s (CPU %.2f s), sed -i.bak %.2f s (CPU %.2f s)\n' \
                "$n" "$((20 * scale))" "$backup" "$rw" "$rc" "$iw" "$ic" "$sw" "$sc"
            printf '%41s in place / by rename: wall %.2f, CPU %.2f; by rename / sed: wall %.2f, CPU %.2f; in place / sed: wall %.2f, CPU %.2f\n' "" \
                "$(echo "$iw / $rw" | bc -l)" "$(echo "$ic / $rc" | bc -l)" "$(echo "$rw / $sw" | bc -l)" "$(echo "$rc / $sc" | bc -l)" \
                "$(echo "$iw / $sw" | bc -l)" "$(echo "$ic / $sc" | bc -l)"
            if ((${#baseline[@]})); then
                bw=$(stat3 "$work/baseline.times" 1); bcpu=$(stat3 "$work/baseline.times" 2)
                printf '%41s baseline in place %.2f s (CPU %.2f s); in place / baseline: wall %.2f, CPU %.2f; baseline / sed: wall %.2f, CPU %.2f\n' "" \
                    "$bw" "$bcpu" "$(echo "$iw / $bw" | bc -l)" "$(echo "$ic / $bcpu" | bc -l)" "$(echo "$bw / $sw" | bc -l)" "$(echo "$bcpu / $sc" | bc -l)"
            fi
        done
    done
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
