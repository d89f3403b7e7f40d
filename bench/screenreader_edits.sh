#!/bin/bash
# The open of a large page and a Replace All in it, with no screen reader and with a client
# that listens to text changes as a screen reader does (tests/app/textchange_listener.py) on a
# private accessibility bus; each on a private X server. RUNS rounds taking turns; the aim is
# the client's figures within 1.5 times the others. Each step is timed in wall and CPU time, and
# each run with the client says how many text changes it heard: none means nothing was measured.
# Usage: bench/screenreader_edits.sh [BUILD_DIR] [SIZE_MB] [RUNS]
# Needs: xvfb, dbus-daemon, at-spi2-core, python3-pyatspi.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}; size=${2:-100}; runs=${3:-3}
driver=$build/bench/screenreader_edits_driver
[ -x "$driver" ] || { echo "no driver at $driver: build screenreader_edits_driver first"; exit 2; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
page=$work/page.html
python3 - "$page" "$size" <<'PY'
import sys
line = b"<p>Some <b>bold</b> words of a long page, line on line, to be replaced.</p>\n"
with open(sys.argv[1], "wb") as out:
    out.write(line * (int(sys.argv[2]) * (1 << 20) // len(line)))
PY
echo "page: $(du -m "$page" | cut -f1) MB; $(nproc) CPUs; load at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# one LISTEN: runs the driver on its own X server, with a listening client when LISTEN is 1.
one() {
  local listen=$1
  XDG_RUNTIME_DIR=$work/run-$RANDOM; mkdir -m 700 "$XDG_RUNTIME_DIR"; export XDG_RUNTIME_DIR
  : > "$work/display"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null & local xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  local display; display=$(cat "$work/display")
  (
    export DISPLAY=:$display
    unset DBUS_SESSION_BUS_ADDRESS
    if [ "$listen" = 1 ]; then
      local bus; bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
      export DBUS_SESSION_BUS_ADDRESS; DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
      local buspid; buspid=$(echo "$bus" | sed -n 2p)
      /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & launcher=$!
      for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
      done
      dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
      # The client listens until its input closes.
      rm -f "$work/client-in"; mkfifo "$work/client-in"
      /usr/bin/python3 "$here/../tests/app/textchange_listener.py" 600 <"$work/client-in" >"$work/client-out" 2>&1 &
      local client=$!
      exec 7>"$work/client-in"
      for _ in $(seq 300); do grep -q '^ready' "$work/client-out" && break; sleep 0.1; done
    fi
    # The figures are shown only for a run that did what it times: a driver that ended well and
    # replaced something, and with the client, a client that heard the changes.
    local figures failed=
    figures=$("$driver" "$page" "<b>" "<strong>" 7>&-) || failed="the driver failed (status $?)"
    [ -n "$failed" ] || ! grep -q ', 0 replaced$' <<<"$figures" || failed="nothing was replaced"
    if [ "$listen" = 1 ]; then
      exec 7>&-
      wait "$client" || true
      local heard; heard=$(grep '^HEARD' "$work/client-out" || true)
      if [ -n "$heard" ]; then
        set -- $heard
        [ "$2" != 0 ] || failed=${failed:-"the client heard no text change"}
        figures+=$'\n'"  client heard $2 text changes ($3 questions failed), its CPU $4 s"
        local errors; errors=$(grep '^ERROR' "$work/client-out" | head -3 | sed 's/^/  client: /' || true)
        [ -z "$errors" ] || figures+=$'\n'"$errors"
      else
        failed=${failed:-"the client said nothing of what it heard: $(head -c 300 "$work/client-out")"}
      fi
      kill "$launcher" "$buspid" 2>/dev/null || true
    fi
    if [ -z "$failed" ]; then echo "$figures"; else echo "run with$([ "$listen" = 1 ] || echo "out") the client: dropped, no figure ($failed)"; fi
  )
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
for r in $(seq "$runs"); do
  if [ $((r % 2)) = 1 ]; then one 0; one 1; else one 1; one 0; fi
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
