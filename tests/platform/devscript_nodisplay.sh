#!/bin/sh
# "dev.sh run" without a display, or with one that does not answer, stops before it installs
# or builds anything.
# Usage: devscript_nodisplay.sh PATH/TO/dev.sh
set -u
dev="$1"
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake ninja apt-get sudo dpkg-query; do
    printf '#!/bin/sh\necho %s >> "%s/called"\nexit 1\n' "$tool" "$work" > "$work/bin/$tool"
    chmod 700 "$work/bin/$tool"
done
# The display number: one no server uses (its socket is absent).
n=4590
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
failed=0
check() {  # expected-text, then the environment changes
    expected="$1"; shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" PATH="$work/bin:$PATH" VM_BUILD_DIR="$work/build" \
        bash "$dev" run > "$work/out" 2>&1 || status=$?
    if [ "$status" -ne 2 ] || ! grep -q "$expected" "$work/out" || [ -e "$work/called" ]; then
        echo "case $*: exit status $status; output:"; cat "$work/out"
        echo "tools called:"; cat "$work/called" 2>/dev/null
        failed=1
    fi
}
check "no display"
check "does not answer" DISPLAY=":$n"
check "does not answer" WAYLAND_DISPLAY="$work/no-such-socket"
exit $failed
