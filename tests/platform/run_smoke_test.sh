#!/bin/bash
# What ./scripts/run starts, checked end to end: the local test server answers the account API on
# the port it prints, and the client opens its window, runs its frame loop and quits cleanly when
# asked. Runs under the display the test run provides (xvfb-run).
# Usage: run_smoke_test.sh <test server program> <client program>
set -eu
. "$(dirname "$0")/../../tools/printed_port.sh"
server=$1
client=$2
tmp=$(mktemp -d)
cleanup() {
  [ -n "${spid:-}" ] && kill "$spid" 2>/dev/null || true
  [ -n "${cpid:-}" ] && kill -9 "$cpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

"$server" --port 0 > "$tmp/server.out" 2>&1 &
spid=$!
port=$(printed_port "$tmp/server.out") || true
[ -n "$port" ] || { echo "the test server printed no port"; cat "$tmp/server.out"; exit 1; }

# A guest entry over plain HTTP on loopback.
exec 3<>"/dev/tcp/127.0.0.1/$port"
body='{}'
printf 'POST /api/v1/auth/guest HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' "${#body}" "$body" >&3
reply=$(timeout 10 cat <&3 || true)
exec 3<&-
echo "$reply" | head -1 | grep -q "200" || { echo "guest entry failed: $reply"; exit 1; }
echo "$reply" | grep -q '"ok":true' || { echo "guest reply not ok: $reply"; exit 1; }

[ -n "${DISPLAY:-}" ] || { echo "no display: run under xvfb-run"; exit 1; }
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" ALSOFT_DRIVERS=null
mkdir -p "$XDG_DATA_HOME"
"$client" > "$tmp/client.out" 2>&1 &
cpid=$!
# The GL driver is mapped once the window and its context exist (SDL, and its signal handling,
# is up by then); a loaded machine may take a while to get there.
for _ in $(seq 400); do
  kill -0 "$cpid" 2>/dev/null || break
  grep -qE '_dri\.so|libGLESv2|libEGL_mesa' "/proc/$cpid/maps" 2>/dev/null && break
  sleep 0.05
done
sleep 2
kill -0 "$cpid" 2>/dev/null || { echo "the client stopped early"; cat "$tmp/client.out"; exit 1; }
# SDL turns SIGTERM into a quit event: the frame loop must end and the client exit with 0.
kill -TERM "$cpid"
rc=0
for _ in $(seq 400); do
  kill -0 "$cpid" 2>/dev/null || break
  sleep 0.05
done
wait "$cpid" || rc=$?
cpid=""
[ "$rc" -eq 0 ] || { echo "the client exited with $rc"; cat "$tmp/client.out"; exit 1; }
echo "server on port $port answered; client ran and quit cleanly"
