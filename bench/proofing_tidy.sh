#!/bin/bash
# Tidy of a 1 MB page: our engine in process (proofing_bench) against the tidy command line on
# the same bytes and the engine's effective options, and report + clean-up + editor replace end
# to end. The page is built from the bodies of the installed documentation's HTML pages, in
# sorted order, leaving out bodies in which Tidy finds errors (Tidy writes nothing for those).
# Usage: bench/proofing_tidy.sh [BUILD_DIR] [RUNS]; KEEP_DIR=folder keeps the page and options there.
set -eu
build=${1:-build}; runs=${2:-5}
command -v tidy >/dev/null || { echo "proofing_tidy: tidy is missing (apt-get install -y tidy)"; exit 2; }
dir=${KEEP_DIR:-$(mktemp -d)}; [[ -n ${KEEP_DIR:-} ]] || trap 'rm -rf "$dir"' EXIT
page=$dir/page.html

python3 - "$page" <<'EOF'
import glob, re, subprocess, sys
body = re.compile(rb'<body[^>]*>(.*?)</body>', re.S | re.I)
parts, size = [], 0
files = sorted(glob.glob('/usr/share/doc/**/*.htm', recursive=True) + glob.glob('/usr/share/doc/**/*.html', recursive=True))
for path in files:
    try:
        m = body.search(open(path, 'rb').read())
    except OSError:
        continue
    if not m:
        continue
    part = m.group(1).decode('utf-8', 'replace').encode('utf-8')
    check = subprocess.run(['tidy', '-q', '-e'], input=b'<!DOCTYPE html><title>t</title>' + part, capture_output=True)
    if check.returncode > 1:
        continue
    parts.append(part)
    size += len(part)
    if size >= 1 << 20:
        break
page = b'<!DOCTYPE html>\n<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n' + b'\n'.join(parts) + b'\n</body>\n</html>\n'
open(sys.argv[1], 'wb').write(page)
EOF
echo "page: $(stat -c %s "$page") bytes"

VM_TIDY_PAGE=$page VM_TIDY_CONFIG=$dir/config.txt "$build/bench/proofing_bench" \
  --benchmark_filter='BM_Tidy' --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true

# Tidy's exit status is 1 for warnings; 2 (errors: it writes nothing) or worse is a failed run.
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N); status=0
  tidy -config "$dir/config.txt" "$page" >/dev/null 2>&1 || status=$?
  (( status <= 1 )) || { echo "tidy command line: ended with status $status: no figure"; exit 1; }
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "tidy command line, median of $runs: $((median / 1000)).$(printf '%03d' $((median % 1000))) ms"
