# Sourced by the bench scripts (gui_bench_lib.sh sources it): a run that fails gives no figure.
# Each run of NAME ends in one of two ways, and only these two keep its record, in $dir:
#   run_timed NAME LINE   its figures: LINE is shown and kept in NAME.runs;
#   run_dropped NAME WHY  "NAME: dropped, no figure (WHY)" shown and kept in NAME.dropped.
# Medians and ratios read NAME.runs alone; a side with no timed run gives "none" and no ratio,
# and the summary says how many runs were dropped.

run_timed() { printf '%s\n' "$2" | tee -a "$dir/$1.runs"; }
run_dropped() { printf '%s: dropped, no figure (%s)\n' "$1" "$2" | tee -a "$dir/$1.dropped"; }

# median_of NAME FIELD [DIR]: the median of a field (as awk counts them) of NAME's timed runs,
# kept in DIR ($dir); "none" when it has none.
median_of() {
  awk -v f="$2" '{ print $f }' "${3:-$dir}/$1.runs" 2>/dev/null | sort -g \
    | awk '{ v[NR] = $1 } END { if (!NR) print "none"; else print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# spread_of NAME FIELD [DIR]: "least-greatest" of that field, "none" without a timed run.
spread_of() {
  awk -v f="$2" '{ print $f }' "${3:-$dir}/$1.runs" 2>/dev/null | sort -g \
    | awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (!NR) print "none"; else printf "%s-%s\n", lo, hi }'
}

# ratio_of A B FIELD [A_DIR] [B_DIR]: A's median of the field over B's, "none" when either has
# no timed run or B's is 0. FIELD may be A_FIELD:B_FIELD where their lines differ.
ratio_of() {
  local a b
  a=$(median_of "$1" "${3%%:*}" "${4:-}"); b=$(median_of "$2" "${3#*:}" "${5:-}")
  awk -v a="$a" -v b="$b" 'BEGIN { if (a == "none" || b == "none" || b + 0 == 0) print "none"; else printf "%.2f\n", a / b }'
}

# say_ratio LABEL A B FIELD WHAT [A_DIR] [B_DIR]: "LABEL: 0.53 x (WHAT)", or why there is none.
say_ratio() {
  local r; r=$(ratio_of "$2" "$3" "$4" "${6:-}" "${7:-}")
  if [ "$r" != none ]; then echo "$1: $r x ($5)"; else echo "$1: no ratio ($5): a side has no timed run, or the other a median of 0"; fi
}

# timed_any NAME: whether NAME has a timed run.
timed_any() { [ -s "$dir/$1.runs" ]; }

# tally NAME [DIR]: "N runs timed, M dropped".
tally() {
  local d=${2:-$dir}
  echo "$(cat "$d/$1.runs" 2>/dev/null | wc -l) runs timed, $(cat "$d/$1.dropped" 2>/dev/null | wc -l) dropped"
}
