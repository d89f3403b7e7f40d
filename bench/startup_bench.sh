#!/bin/bash
# Times the real program under Xvfb: window mapped and ready (idle), peak RSS, with a small
# page and with a 10 MB page; the small page also in juffed, a Debian Qt editor, in the same
# run for a ratio that holds across machines. Usage: bench/startup_bench.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build}; runs=${2:-5}
program=$build/src/app/velmorane
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
printf '<html>\n<head><title>Small</title></head>\n<body>\n<p>A small page.</p>\n</body>\n</html>\n' > "$dir/small.html"
line='<p class="row">Some text of a page, caf&eacute; &amp; more</p>'
yes "$line" | head -c $((10 * 1024 * 1024)) > "$dir/big.html"
echo "small page:"
/work/shared/tools/time-open "$runs" 'Velmorane' -- "$program" "$dir/small.html"
if command -v juffed >/dev/null; then
  echo "small page, juffed:"
  /work/shared/tools/time-open "$runs" 'JuffEd' -- juffed "$dir/small.html"
else
  echo "juffed is not installed (apt-get install -y juffed): no comparison"
fi
echo "10 MB page:"
/work/shared/tools/time-open "$runs" 'Velmorane' -- "$program" "$dir/big.html"
