#!/bin/bash
# Times the real program under Xvfb: window mapped and ready (idle), peak RSS, with a small
# page and with a 10 MB page; the small page also in juffed, a Debian Qt editor, in the same
# run for a ratio that holds across machines. A second build (say, of the main branch) times the
# small page too, for a before/after in one run.
# Usage: bench/startup_bench.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
# (BUILD_DIR defaults to build/ beside this folder).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; runs=${2:-5}; baseline=${3:-}
program=$build/src/app/velmorane
for p in "$program" ${baseline:+"$baseline/src/app/velmorane"}; do
  [ -x "$p" ] || { echo "no program at $p: build it first"; exit 2; }
done
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '<html>\n<head><title>Small</title></head>\n<body>\n<p>A small page.</p>\n</body>\n</html>\n' > "$dir/small.html"
line='<p class="row">Some text of a page, caf&eacute; &amp; more</p>'
yes "$line" | head -c $((10 * 1024 * 1024)) > "$dir/big.html"
# measure NAME TITLE COMMAND...: the runs' lines, then the median ready time and the largest peak RSS.
measure() {
  local name=$1 title=$2; shift 2
  echo "$name:"
  "$here/time_open.sh" "$runs" "$title" -- "$@" | tee "$dir/$name.runs"
  awk '/ready/ { print $5 }' "$dir/$name.runs" | sort -n \
    | awk '{ v[NR] = $1 } END { if (NR) printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }' \
    > "$dir/$name.median"
  awk '/peak RSS/ { if ($9 > m) m = $9 } END { print m + 0 }' "$dir/$name.runs" > "$dir/$name.rss"
  echo "  median ready $(cat "$dir/$name.median") s, peak RSS up to $(cat "$dir/$name.rss") MB"
}
ratio() { echo "scale=2; $(cat "$dir/$1.median") / $(cat "$dir/$2.median")" | bc; }
measure small "Velmorane" "$program" "$dir/small.html"
if [ -n "$baseline" ]; then
  measure baseline "Velmorane" "$baseline/src/app/velmorane" "$dir/small.html"
fi
if command -v juffed >/dev/null; then
  measure juffed "JuffEd" juffed "$dir/small.html"
  if [ -s "$dir/small.median" ] && [ -s "$dir/juffed.median" ]; then
    echo "ready, small page: $(ratio small juffed) x juffed"
    if [ -s "$dir/baseline.median" ]; then echo "ready, small page, baseline: $(ratio baseline juffed) x juffed"; fi
  fi
else
  echo "juffed is not installed (apt-get install -y juffed): no comparison"
fi
measure big "Velmorane" "$program" "$dir/big.html"
