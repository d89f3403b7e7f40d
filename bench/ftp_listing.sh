#!/bin/bash
# A folder of 50 entries listed 100 times in a row on loopback by our client (ftp_listing),
# on the test server (pyftpdlib) and on pure-ftpd (root only). Target: no listing over 20 ms.
#   bench/ftp_listing.sh [BUILD_DIR] [RUNS]
set -euo pipefail
bench="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$bench/.." && pwd)"
build="${1:-$source_dir/build}"
runs="${2:-100}"
driver="$build/bench/ftp_listing"
[[ -x "$driver" ]] || { echo "missing $driver (build the ftp_listing target)" >&2; exit 1; }
work="$(mktemp -d)"
server_pid=""
stop_server() { if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""; fi; }
cleanup() { stop_server; rm -rf "$work"; }
trap cleanup EXIT
chmod 755 "$work"

wait_listening() {   # PORT
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "no server on port $1" >&2; return 1
}

server_root() {   # NAME: a folder "site" of 45 files and 5 folders
    local root="$work/$1"
    mkdir -p "$root/site"; chmod 777 "$root"
    for i in $(seq 45); do printf 'page %d\n' "$i" > "$root/site/page-$i.html"; done
    for i in $(seq 5); do mkdir "$root/site/folder-$i"; done
    echo "$root"
}

root=$(server_root pyftpdlib)
/usr/bin/python3 "$source_dir/tests/support/ftp_server.py" --root "$root" > "$work/port" 2>/dev/null &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
port=$(head -1 "$work/port")
wait_listening "$port"
echo "pyftpdlib: $("$driver" 127.0.0.1 "$port" u secret /site "$runs" | tail -1)"
stop_server

if [[ $(id -u) -eq 0 && -x /usr/sbin/pure-ftpd ]]; then
    root=$(server_root pure-ftpd)
    chown -R 65534:65534 "$root"
    printf 'secret\nsecret\n' | pure-pw useradd u -u 65534 -g 65534 -d "$root" -f "$work/passwd" -m -F "$work/pdb" >/dev/null
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    /usr/sbin/pure-ftpd -S "127.0.0.1,$port" -l "puredb:$work/pdb" -E -A -H >/dev/null 2>&1 &
    server_pid=$!
    wait_listening "$port"
    echo "pure-ftpd: $("$driver" 127.0.0.1 "$port" u secret /site "$runs" | tail -1)"
else
    echo "pure-ftpd: skipped (needs root and /usr/sbin/pure-ftpd)"
fi
