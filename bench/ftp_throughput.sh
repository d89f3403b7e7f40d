#!/bin/bash
# Loopback throughput of a 200 MB file, our client (ftp_transfer) against the curl command
# line, on the test server (pyftpdlib) and on pure-ftpd (root only). Both clients are timed
# the same way, transfer only: curl's time_total - time_pretransfer, ours from the RETR or
# STOR command to the last byte on disk or acknowledged. Median of RUNS per direction.
#   bench/ftp_throughput.sh [BUILD_DIR] [RUNS]
set -euo pipefail
bench="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$bench/.." && pwd)"
build="${1:-$source_dir/build}"
runs="${2:-5}"
driver="$build/bench/ftp_transfer"
[[ -x "$driver" ]] || { echo "missing $driver (build the ftp_transfer target)" >&2; exit 1; }
work="$(mktemp -d)"
server_pid=""
stop_server() { if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""; fi; }
cleanup() { stop_server; rm -rf "$work"; }
trap cleanup EXIT

chmod 755 "$work"
mkdir -p "$work/local"
head -c 200000000 /dev/urandom > "$work/local/big.bin"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_listening() {   # PORT
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    echo "no server on port $1" >&2; return 1
}

# A fresh folder per server, with the file to download in it.
server_root() {   # NAME
    local root="$work/$1"
    mkdir -p "$root"; chmod 777 "$root"
    cp "$work/local/big.bin" "$root/big.bin"; chmod 644 "$root/big.bin"
    echo "$root"
}

curl_seconds() {   # curl ARGS...: prints time_total - time_pretransfer
    curl -s --ftp-pasv -w '%{time_pretransfer} %{time_total}\n' "$@" | awk '{ printf "%.4f\n", $2 - $1 }'
}

# Every transfer writes a new file: replacing a 200 MB file makes the file system flush it on
# close (or the server truncate it before its 150 reply), which would time the disk, not FTP.
measure() {   # NAME PORT SERVER_ROOT
    local name=$1 port=$2 root=$3 url="ftp://u:secret@127.0.0.1:$2"
    local got="$work/local/got.bin" ours_get=() curl_get=() ours_put=() curl_put=() rss=() line
    for _ in $(seq "$runs"); do
        rm -f "$got"; line=$("$driver" get 127.0.0.1 "$port" u secret /big.bin "$got")
        ours_get+=("${line% *}"); rss+=("${line#* }")
        cmp -s "$work/local/big.bin" "$got" || { echo "$name: download differs" >&2; exit 1; }
        rm -f "$got"; curl_get+=("$(curl_seconds -o "$got" "$url/big.bin")")
        rm -f "$root/put.bin"; line=$("$driver" put 127.0.0.1 "$port" u secret /put.bin "$work/local/big.bin")
        ours_put+=("${line% *}")
        cmp -s "$work/local/big.bin" "$root/put.bin" || { echo "$name: upload differs" >&2; exit 1; }
        rm -f "$root/put.bin"; curl_put+=("$(curl_seconds -T "$work/local/big.bin" "$url/put.bin")")
    done
    local og cg op cp_ peak
    og=$(printf '%s\n' "${ours_get[@]}" | median); cg=$(printf '%s\n' "${curl_get[@]}" | median)
    op=$(printf '%s\n' "${ours_put[@]}" | median); cp_=$(printf '%s\n' "${curl_put[@]}" | median)
    peak=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
    awk -v n="$name" -v og="$og" -v cg="$cg" -v op="$op" -v cp="$cp_" -v rss="$peak" 'BEGIN {
        printf "%-10s download: ours %.3f s (%.0f MB/s), curl %.3f s (%.0f MB/s), ours/curl speed %.2f\n", n, og, 200 / og, cg, 200 / cg, cg / og
        printf "%-10s upload:   ours %.3f s (%.0f MB/s), curl %.3f s (%.0f MB/s), ours/curl speed %.2f\n", n, op, 200 / op, cp, 200 / cp, cp / op
        printf "%-10s peak RSS growth of a 200 MB download: %d KB (largest of the runs)\n", n, rss
    }'
}

root=$(server_root pyftpdlib)
/usr/bin/python3 "$source_dir/tests/support/ftp_server.py" --root "$root" > "$work/port" 2>/dev/null &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
port=$(head -1 "$work/port")
wait_listening "$port"
measure pyftpdlib "$port" "$root"
stop_server

if [[ $(id -u) -eq 0 && -x /usr/sbin/pure-ftpd ]]; then
    root=$(server_root pure-ftpd)
    chown -R 65534:65534 "$root"
    printf 'secret\nsecret\n' | pure-pw useradd u -u 65534 -g 65534 -d "$root" -f "$work/passwd" -m -F "$work/pdb" >/dev/null
    port=$(free_port)
    /usr/sbin/pure-ftpd -S "127.0.0.1,$port" -l "puredb:$work/pdb" -E -A -H >/dev/null 2>&1 &
    server_pid=$!
    wait_listening "$port"
    measure pure-ftpd "$port" "$root"
else
    echo "pure-ftpd: skipped (needs root and /usr/sbin/pure-ftpd)"
fi
