# Sourced by the scripts that time GUI programs. A private X display and private per-run
# folders, so that a timed program neither shows its windows on someone else's display nor
# hands its file to an instance of itself that another user or bench started (editors look
# for one through a socket or lock file in TMPDIR or XDG_RUNTIME_DIR); the CPU-time probe and
# the wait for a quiet program. A run that fails gives no figure (runs_lib.sh).
source "$(dirname "${BASH_SOURCE[0]}")/runs_lib.sh"

# need_programs NAME BUILD [BASELINE]: exits unless both builds hold the program and the X
# tools are installed.
need_programs() {
  local who=$1 p t; shift
  for p in "$1/src/app/velmorane" ${2:+"$2/src/app/velmorane"}; do
    [ -x "$p" ] || { echo "no program at $p: build it first"; exit 2; }
  done
  for t in Xvfb xdotool bc; do
    command -v $t >/dev/null || { echo "$who: $t is missing (apt-get install -y xvfb xdotool bc)"; exit 2; }
  done
}

# start_private_display: starts Xvfb on a display number no one holds and exports DISPLAY;
# the server's pid is in $xvfb_pid. Returns 1 when no free number is found.
start_private_display() {
  local n try
  xvfb_pid=
  for try in $(seq 20); do
    n=$(( 400 + RANDOM % 200 ))
    if [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; then continue; fi
    Xvfb :$n -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 0.5
    if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=:$n; return 0; fi
    xvfb_pid=
  done
  echo "no free X display" >&2
  return 1
}

# make_private_home: prints a new folder with tmp/ and run/ in it (mode 0700).
make_private_home() {
  local home; home=$(mktemp -d)
  mkdir -m 700 "$home/tmp" "$home/run"
  echo "$home"
}

# private_env HOME: sets the array private_vars to every per-user folder inside HOME, for
# `env "${private_vars[@]}" COMMAND &`, whose $! is then the program itself.
private_env() {
  private_vars=(HOME="$1" XDG_CONFIG_HOME="$1/.config" VELMORANE_HOME="$1/v" TMPDIR="$1/tmp"
                XDG_RUNTIME_DIR="$1/run")
}

# cpu_ns PID: nanoseconds PID has spent on a CPU, every thread it ran included, those that
# have ended too; 0 once PID is gone. Read from the process's own CPU clock (the id
# clock_getcpuclockid gives: ~pid << 3 | 2): a sum over /proc/PID/task drops each thread as it
# ends, and /proc/PID/stat counts in 10 ms ticks, too coarse for quiet().
cpu_ns() {
  perl -MTime::HiRes=clock_gettime -e '{ use integer; $clock = (~(0 + $ARGV[0]) << 3) | 2 }
    my $s = clock_gettime($clock); printf "%.0f\n", $s < 0 ? 0 : $s * 1e9' "$1"
}

# check_cpu_ns: exits unless cpu_ns counts a thread that ended before the reading: a process
# spins 0.3 s of CPU on a thread, joins it, marks a file and sleeps.
check_cpu_ns() {
  local p live total mark; mark=$(mktemp -u)
  perl -Mthreads -MTime::HiRes=clock_gettime,CLOCK_THREAD_CPUTIME_ID -e '
    threads->create(sub { 1 while clock_gettime(CLOCK_THREAD_CPUTIME_ID) < 0.3 })->join;
    open(my $f, ">", $ARGV[0]); close($f); sleep 60' "$mark" & p=$!
  until [ -e "$mark" ]; do sleep 0.05; done
  live=$(cat /proc/$p/task/*/schedstat | awk '{ s += $1 } END { printf "%.0f", s }'); total=$(cpu_ns $p)
  kill $p; wait $p 2>/dev/null || true; rm -f "$mark"
  (( total >= 300000000 )) || { echo "cpu probe: $(( total / 1000000 )) ms counted: the 300 ms of a thread that ended are lost"; exit 2; }
  echo "cpu probe: $(( total / 1000000 )) ms counted, 300 of them on a thread that ended (the live threads alone hold $(( live / 1000000 )) ms)"
}

now_ns() { date +%s%N; }

# quiet PID [LIMIT_S] [ALLOWED_NS] [STRETCH_MS]: waits until PID has used under ALLOWED_NS (10 ms)
# of CPU in 300 ms (a caret blink takes less, so a blinking caret counts as idle) for STRETCH_MS
# (300) on end; prints when that quiet stretch began and the CPU time then, both in ns. With
# LIMIT_S (may be empty) it gives up after that many seconds and prints "never" instead; it
# prints "gone" once PID has ended (its clock reads 0, which would pass for quiet).
quiet() {
  local -a ts cs; local i=0 j=0 t c stretch=$(( ${4:-300} * 1000000 ))
  local allowed=$(( ${3:-10000000} * ${4:-300} / 300 ))
  while :; do
    t=$(now_ns); c=$(cpu_ns "$1"); ts[i]=$t; cs[i]=$c
    if (( c == 0 )) || ! running "$1"; then echo gone; return; fi
    while (( j < i && t - ts[j + 1] >= stretch )); do j=$((j + 1)); done
    if (( t - ts[j] >= stretch && c - cs[j] < allowed )); then echo "${ts[j]} ${cs[j]}"; return; fi
    if [ -n "${2:-}" ] && (( t - ts[0] >= $2 * 1000000000 )); then echo never; return; fi
    i=$((i + 1)); sleep 0.01
  done
}

# settle NAME PID [LIMIT_S] [ALLOWED_NS] [STEP]: quiet(), for a step that is timed: sets settled_ns
# (when the quiet stretch began) and settled_cpu (the CPU by then). A program that ended or was
# not quiet within LIMIT_S drops the run of NAME (no figure; the reason names STEP) and settle
# returns false.
settle() {
  local q at=${5:+$5: }; q=($(quiet "$2" "${3:-}" "${4:-}"))
  case ${q[0]} in
    gone) run_dropped "$1" "${at}the program ended"; return 1 ;;
    never) run_dropped "$1" "${at}not quiet within $3 s"; return 1 ;;
  esac
  settled_ns=${q[0]}; settled_cpu=${q[1]}
}

# wait_for LIMIT_S TEST...: runs TEST until it succeeds; false when the program ($run_pid) ended
# first or LIMIT_S passed.
wait_for() {
  local limit=$1 t0; shift; t0=$(now_ns)
  until "$@"; do
    running $run_pid || return 1
    (( $(now_ns) - t0 < limit * 1000000000 )) || return 1
    sleep 0.05
  done
}

# pinged_allowance PID: the ALLOWED_NS for quiet() while window_ping pings PID's window: what
# answering the pings costs it in 300 ms (measured over a second of idling; half a millisecond a
# ping on a loaded machine), plus the 10 ms.
pinged_allowance() {
  local t0 c0 t1 c1
  t0=$(now_ns); c0=$(cpu_ns "$1"); sleep 1; t1=$(now_ns); c1=$(cpu_ns "$1")
  echo $(( (c1 - c0) * 300000000 / (t1 - t0) + 10000000 ))
}

# start_focused NAME TITLE COMMAND...: starts COMMAND with a private home, in a session of its
# own (a program that signals its process group on exit misses us), waits for its window
# (TITLE) and focuses it once the program is quiet: a window focused while its file is still
# loading may hand the focus to no widget, and keys then go nowhere. Sets run_pid, run_wid and
# run_home. Returns 1, the run dropped under NAME, when the program ends before it is focused.
start_focused() {
  local name=$1 title=$2; shift 2
  run_home=$(make_private_home); run_wid=
  private_env "$run_home"; env "${private_vars[@]}" setsid "$@" >/dev/null 2>&1 & run_pid=$!
  until run_wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) && [ -n "$run_wid" ]; do
    sleep 0.01
    if ! running $run_pid; then
      run_dropped "$name" "the program ended before its window showed"
      wait $run_pid 2>/dev/null || true; rm -rf "$run_home"; return 1
    fi
  done
  quiet $run_pid >/dev/null
  xdotool windowfocus --sync "$run_wid" 2>/dev/null || true
  if [ "$(quiet $run_pid)" = gone ]; then
    run_dropped "$name" "the program ended as it started"
    wait $run_pid 2>/dev/null || true; rm -rf "$run_home"; return 1
  fi
}

# stop_program: ends what start_focused started (killed when it has not quit after a second, as
# a program that asks about a changed page would not) and removes its home.
stop_program() {
  kill $run_pid 2>/dev/null || true
  for _ in $(seq 20); do kill -0 $run_pid 2>/dev/null || break; sleep 0.05; done
  kill -KILL $run_pid 2>/dev/null || true; wait $run_pid 2>/dev/null || true; rm -rf "$run_home"; sleep 0.3
}

# running PID: whether PID is there and not yet ended (a child that ended but was not waited
# for still answers `kill -0`).
running() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# end_processes PID...: ends these children of the bench: TERM, at most 5 s for each to go, then
# KILL and at most 2 s more; each one gone is reaped by its own pid. A bare `wait` would wait for
# every child, the X server among them, and hang a clean-up that has not ended it yet.
end_processes() {
  local p i
  (( $# )) || return 0
  kill "$@" 2>/dev/null || true
  for p; do
    for i in $(seq 70); do
      running "$p" || break
      (( i == 50 )) && kill -KILL "$p" 2>/dev/null
      sleep 0.1
    done
    running "$p" || wait "$p" 2>/dev/null || true
  done
  return 0
}

# A bench stopped by a signal still runs its EXIT clean-up (the display, the scratch folder).
trap 'exit 1' INT TERM

# take_turns RUNS OURS PEER HEADING: one warm-up start of ours and of the peer, not counted,
# then RUNS rounds of ours, the baseline build (when $baseline is set) and the peer, so that a
# change in the machine's load falls on all of them. OURS is called as "OURS NAME BUILD_DIR";
# PEER (empty without a peer) with no arguments. Uses $build, $baseline and $dir.
take_turns() {
  local runs=$1 ours=$2 peer=$3 heading=$4 i
  echo "warm-up (not counted):"
  "$ours" velmorane "$build"; [ -z "$peer" ] || "$peer"
  rm -f "$dir"/*.runs "$dir"/*.dropped
  echo "$heading, load $(cut -d' ' -f1-3 /proc/loadavg):"
  for i in $(seq "$runs"); do
    "$ours" velmorane "$build"
    [ -z "$baseline" ] || "$ours" baseline "$baseline"
    [ -z "$peer" ] || "$peer"
  done
  echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
}
