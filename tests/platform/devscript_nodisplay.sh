#!/bin/sh
# "dev.sh run" without a display stops before it installs or builds anything.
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
status=0
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" VM_BUILD_DIR="$work/build" \
    bash "$dev" run > "$work/out" 2>&1 || status=$?
if [ "$status" -ne 2 ] || ! grep -q "no display" "$work/out" || [ -e "$work/called" ]; then
    echo "exit status $status; output:"; cat "$work/out"
    echo "tools called:"; cat "$work/called" 2>/dev/null
    exit 1
fi
