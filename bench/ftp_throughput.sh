#!/bin/bash
# Loopback throughput of a 200 MB file, our client (ftp_transfer) against the curl command
# line, on the test server (pyftpdlib) and on pure-ftpd (root only). Both clients are timed
# the same way, transfer only: curl's time_total - time_pretransfer, ours from the RETR or
# STOR command to the end of the FTP window's own transfer run (TransferRun over FtpClient's
# download, as the window's Download button runs it): the file complete and in place under its
# name, or stored and its size checked.
# After one untimed warm-up pair, RUNS pairs (at least 7) per direction, the two clients
# interleaved and taking turns at going first; each pair gives one speed ratio, and the
# median ratio is reported with its spread. With MIN_RATIO, the exit status is 1 when a
# median ratio is below it.
#   bench/ftp_throughput.sh [BUILD_DIR] [RUNS] [MIN_RATIO]
set -euo pipefail
shopt -s inherit_errexit
bench="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$bench/.." && pwd)"
build="${1:-$source_dir/build}"
runs="${2:-7}"
gate="${3:-}"
(( runs >= 7 )) || { echo "RUNS must be at least 7: a median of fewer pairs does not settle" >&2; exit 2; }
driver="$build/bench/ftp_transfer"
[[ -x "$driver" ]] || { echo "missing $driver (build the ftp_transfer target)" >&2; exit 1; }
work="$(mktemp -d)"
server_pid=""
stop_server() { if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""; fi; }
cleanup() { stop_server; rm -rf "$work"; }
trap cleanup EXIT

chmod 755 "$work"
mkdir -p "$work/local" "$work/up" "$work/got"
head -c 200000000 /dev/urandom > "$work/local/big.bin"
# The window uploads a file under its own name.
ln "$work/local/big.bin" "$work/up/put.bin"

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
# Each transfer starts with no dirty pages of the one before, so neither client pays for the
# other's write-back.
ours_get() { rm -f "$got"; sync; "$driver" get 127.0.0.1 "$port" u secret /big.bin "$(dirname "$got")"; }
curl_get() { rm -f "$got"; sync; curl_seconds -o "$got" "$url/big.bin"; }
ours_put() { rm -f "$root/put.bin"; sync; "$driver" put 127.0.0.1 "$port" u secret / "$work/up/put.bin"; }
curl_put() { rm -f "$root/put.bin"; sync; curl_seconds -T "$work/up/put.bin" "$url/put.bin"; }
check_get() { cmp -s "$work/local/big.bin" "$got" || { echo "$name: $1 download differs" >&2; exit 1; }; }
check_put() { cmp -s "$work/local/big.bin" "$root/put.bin" || { echo "$name: $1 upload differs" >&2; exit 1; }; }

# One pair of a direction: "OURS_SECONDS CURL_SECONDS OURS_RSS_KB", the first client by turn.
pair() {   # get|put TURN
    local ours theirs
    if (( $2 % 2 )); then
        theirs=$(curl_"$1"); check_"$1" curl
        ours=$(ours_"$1"); check_"$1" ours
    else
        ours=$(ours_"$1"); check_"$1" ours
        theirs=$(curl_"$1"); check_"$1" curl
    fi
    echo "${ours% *} $theirs ${ours#* }"
}

# Pairs on stdin: medians of both times, and of the pair ratios with their least and greatest.
summary() {   # NAME DIRECTION
    awk -v n="$1" -v d="$2" -v gate="$gate" '
        function med(a, k,   m, i, j, t) {
            for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
        }
        { k++; o[k] = $1; c[k] = $2; r[k] = $2 / $1; rs[k] = r[k] }
        END {
            mr = med(rs, k); lo = rs[1]; hi = rs[k]; mo = med(o, k); mc = med(c, k)
            printf "%-10s %s: ours %.3f s (%.0f MB/s), curl %.3f s (%.0f MB/s); ours/curl speed median %.2f of %d pairs, spread %.2f-%.2f\n", n, d, mo, 200 / mo, mc, 200 / mc, mr, k, lo, hi
            if (gate != "" && mr < gate + 0) { printf "%-10s %s: below the gate %s\n", n, d, gate; exit 1 }
        }'
}

measure() {   # NAME PORT SERVER_ROOT
    name=$1 port=$2 root=$3 url="ftp://u:secret@127.0.0.1:$2" got="$work/got/big.bin"
    local gets=() puts=() line status=0
    pair get 0 > /dev/null; pair put 0 > /dev/null   # warm-up: caches, server start-up
    for turn in $(seq "$runs"); do
        gets+=("$(pair get "$turn")")
        puts+=("$(pair put "$turn")")
    done
    printf '%s\n' "${gets[@]}" | summary "$name" download || status=1
    printf '%s\n' "${puts[@]}" | summary "$name" "upload  " || status=1
    printf '%-10s peak RSS growth of a 200 MB download: %d KB (largest of the runs)\n' "$name" \
        "$(printf '%s\n' "${gets[@]}" | awk '{ print $3 }' | sort -n | tail -1)"
    return "$status"
}

failed=0
root=$(server_root pyftpdlib)
/usr/bin/python3 "$source_dir/tests/support/ftp_server.py" --root "$root" > "$work/port" 2>/dev/null &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.1; done
port=$(head -1 "$work/port")
wait_listening "$port"
measure pyftpdlib "$port" "$root" || failed=1
stop_server

if [[ $(id -u) -eq 0 && -x /usr/sbin/pure-ftpd ]]; then
    root=$(server_root pure-ftpd)
    chown -R 65534:65534 "$root"
    printf 'secret\nsecret\n' | pure-pw useradd u -u 65534 -g 65534 -d "$root" -f "$work/passwd" -m -F "$work/pdb" >/dev/null
    port=$(free_port)
    /usr/sbin/pure-ftpd -S "127.0.0.1,$port" -l "puredb:$work/pdb" -E -A -H >/dev/null 2>&1 &
    server_pid=$!
    wait_listening "$port"
    measure pure-ftpd "$port" "$root" || failed=1
else
    echo "pure-ftpd: skipped (needs root and /usr/sbin/pure-ftpd)"
fi
exit "$failed"
