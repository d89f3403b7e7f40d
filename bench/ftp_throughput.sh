#!/bin/bash
# Loopback throughput of a 200 MB file, our client against the curl command line, on the
# test server (pyftpdlib) and on pure-ftpd (root only). Median of 3 per direction.
#   bench/ftp_throughput.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
driver="$build/bench/ftp_transfer"
work="$(mktemp -d)"
server_pid=""
cleanup() { [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/root" "$work/local"
chmod 755 "$work"; chmod 777 "$work/root"
head -c 200000000 /dev/urandom > "$work/local/big.bin"

median() { sort -n | sed -n 2p; }
now() { date +%s.%N; }
seconds() { echo "$2 - $1" | bc; }

measure() {   # NAME PORT
    local name=$1 port=$2 url="ftp://u:secret@127.0.0.1:$2"
    cp "$work/local/big.bin" "$work/root/big.bin"; chmod 644 "$work/root/big.bin"
    local ours_get=() curl_get=() ours_put=() curl_put=() t0
    for _ in 1 2 3; do
        ours_get+=("$("$driver" get 127.0.0.1 "$port" u secret /big.bin "$work/local/got.bin")")
        t0=$(now); curl -s --ftp-pasv -o "$work/local/got.bin" "$url/big.bin"; curl_get+=("$(seconds "$t0" "$(now)")")
        ours_put+=("$("$driver" put 127.0.0.1 "$port" u secret /put.bin "$work/local/big.bin")")
        t0=$(now); curl -s --ftp-pasv -T "$work/local/big.bin" "$url/put.bin"; curl_put+=("$(seconds "$t0" "$(now)")")
    done
    local og cg op cp_
    og=$(printf '%s\n' "${ours_get[@]}" | median); cg=$(printf '%s\n' "${curl_get[@]}" | median)
    op=$(printf '%s\n' "${ours_put[@]}" | median); cp_=$(printf '%s\n' "${curl_put[@]}" | median)
    local rss
    rss=$( { /usr/bin/time -f %M "$driver" get 127.0.0.1 "$port" u secret /big.bin "$work/local/got.bin" >/dev/null; } 2>&1 | tail -1)
    printf '%-10s download: ours %.1f MB/s, curl %.1f MB/s (%.2fx)\n' "$name" "$(echo "200/$og" | bc -l)" "$(echo "200/$cg" | bc -l)" "$(echo "$cg/$og" | bc -l)"
    printf '%-10s upload:   ours %.1f MB/s, curl %.1f MB/s (%.2fx)\n' "$name" "$(echo "200/$op" | bc -l)" "$(echo "200/$cp_" | bc -l)" "$(echo "$cp_/$op" | bc -l)"
    printf '%-10s peak RSS of a 200 MB download: %d KB\n' "$name" "$rss"
}

port=$(/usr/bin/python3 "$here/tests/support/ftp_server.py" --root "$work/root" > "$work/port" 2>/dev/null & echo $! > "$work/pid"; sleep 1.5; cat "$work/port")
server_pid=$(cat "$work/pid")
measure pyftpdlib "$port"
kill "$server_pid"; server_pid=""

if [[ $(id -u) -eq 0 && -x /usr/sbin/pure-ftpd ]]; then
    chown 65534:65534 "$work/root"
    printf 'secret\nsecret\n' | pure-pw useradd u -u 65534 -g 65534 -d "$work/root" -f "$work/passwd" -m -F "$work/pdb" >/dev/null
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    /usr/sbin/pure-ftpd -S "127.0.0.1,$port" -l "puredb:$work/pdb" -E -A -H >/dev/null 2>&1 &
    server_pid=$!
    sleep 1
    measure pure-ftpd "$port"
fi
