#!/usr/bin/env bash
# Set-up, build, run and test on a Debian 12 machine.
#   ./dev.sh run [FILE]   install what is missing, build, start Velmorane
#   ./dev.sh test         install what is missing, build, run every test
#   ./dev.sh build        install what is missing, build
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${VM_BUILD_DIR:-$here/build}"

install_packages() {
    local missing=()
    local pkg status
    while IFS= read -r pkg || [[ -n "$pkg" ]]; do
        pkg="${pkg%%#*}"                 # comments
        pkg="${pkg//[[:space:]]/}"       # blanks and a stray CR
        [[ -z "$pkg" ]] && continue
        status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
        [[ "$status" == *"ok installed"* ]] || missing+=("$pkg")
    done < "$here/debian-packages.txt"
    ((${#missing[@]} == 0)) && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get update </dev/null; then
        echo "dev.sh: apt-get update failed" >&2; exit 1
    fi
    # Deny service starts while installing: the FTP server package would otherwise start its own
    # daemon on port 21. The tests start their own instance on a loopback port.
    local policy=/usr/sbin/policy-rc.d placed=0
    if [[ ! -e "$policy" ]]; then
        printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
        "${sudo[@]}" chmod 755 "$policy"
        placed=1
        trap "${sudo[*]} rm -f $policy" EXIT
    fi
    local rc=0
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null || rc=$?
    if ((placed)); then
        "${sudo[@]}" rm -f "$policy"
        trap - EXIT
    fi
    if ((rc != 0)); then
        echo "dev.sh: apt-get install failed" >&2; exit 1
    fi
}

build_all() {
    if [[ ! -f "$build/build.ninja" ]]; then
        cmake -S "$here" -B "$build" -G Ninja
    fi
    cmake --build "$build" -j"$(nproc)"
}

# Whether a display server answers on DISPLAY or WAYLAND_DISPLAY. xdpyinfo asks the X server
# when it is installed; otherwise the server's socket must be there.
display_answers() {
    if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
        local socket="$WAYLAND_DISPLAY"
        [[ "$socket" == /* ]] || socket="${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket"
        [[ -S "$socket" ]] && return 0
    fi
    [[ -n "${DISPLAY:-}" ]] || return 1
    if command -v xdpyinfo >/dev/null 2>&1; then
        xdpyinfo >/dev/null 2>&1
        return
    fi
    # ":N" or ":N.S" is a local server with a socket of its own; a host name needs xdpyinfo.
    if [[ "$DISPLAY" =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]]; then
        [[ -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]]
        return
    fi
    return 0
}

cmd="${1:-}"
case "$cmd" in
    run)
        shift
        # Before the build: without a display, a build of many minutes would be for nothing.
        if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
            echo "dev.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); cannot open the window." >&2
            exit 2
        fi
        if ! display_answers; then
            echo "dev.sh: the display ${DISPLAY:-$WAYLAND_DISPLAY} does not answer; start it or set DISPLAY to a running one." >&2
            exit 2
        fi
        install_packages
        build_all
        exec "$build/src/app/velmorane" "$@"
        ;;
    test)
        install_packages
        build_all
        cd "$build"
        QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ctest --output-on-failure -j"$(nproc)"
        ;;
    build)
        install_packages
        build_all
        ;;
    *)
        echo "usage: ./dev.sh run [FILE] | test | build" >&2
        exit 2
        ;;
esac
