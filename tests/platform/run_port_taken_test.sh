#!/bin/bash
# scripts/run against a port another program holds: one line naming the port and ZV_LOCAL_PORT,
# a non-zero exit, and no client started; on a free port the client starts against the script's
# own server.
# Usage: run_port_taken_test.sh <repo root> <test server program>
set -u
. "$(dirname "$0")/../../tools/printed_port.sh"
root=$1
server=$2
tmp=$(mktemp -d)
cleanup() {
  [ -n "${hpid:-}" ] && kill "$hpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The stand-in client notes that it ran and whether the port answers as a test server.
cat >"$tmp/client.sh" <<'STUB'
#!/bin/bash
echo started >"$MARK"
exec 3<>"/dev/tcp/127.0.0.1/$ZV_LOCAL_PORT" || exit 0
printf 'POST /api/v1/auth/guest HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}' >&3
timeout 5 cat <&3 | grep -q '"ok":true' && echo answered >>"$MARK"
STUB
chmod +x "$tmp/client.sh"

"$server" --port 0 >"$tmp/holder.out" 2>&1 &
hpid=$!
port=$(printed_port "$tmp/holder.out") || true
[ -n "$port" ] || { echo "the holder printed no port"; exit 1; }

export ZV_RUN_SERVER=$server ZV_RUN_CLIENT=$tmp/client.sh ZV_RUN_DATA=$tmp/data
export SDL_VIDEODRIVER=offscreen MARK=$tmp/mark
for mode in "" "--web"; do
  rm -f "$tmp/mark"
  ZV_LOCAL_PORT=$port "$root/scripts/run" $mode >"$tmp/out" 2>&1
  rc=$?
  [ "$rc" -ne 0 ] || { echo "run $mode went on with port $port held"; cat "$tmp/out"; exit 1; }
  [ "$(wc -l <"$tmp/out")" -eq 1 ] || { echo "run $mode said more than one line:"; cat "$tmp/out"; exit 1; }
  grep -q "port $port" "$tmp/out" && grep -q "ZV_LOCAL_PORT=" "$tmp/out" ||
    { echo "run $mode did not name the port and the setting:"; cat "$tmp/out"; exit 1; }
  [ ! -e "$tmp/mark" ] || { echo "run $mode started a client against a port it does not hold"; exit 1; }
done

# Free again: the client starts and finds the script's own server on the port.
kill "$hpid"
wait "$hpid" 2>/dev/null
hpid=""
ZV_LOCAL_PORT=$port "$root/scripts/run" >"$tmp/out" 2>&1 || { echo "run failed on a free port"; cat "$tmp/out"; exit 1; }
grep -q answered "$tmp/mark" 2>/dev/null || { echo "the client did not reach the script's server"; cat "$tmp/out"; exit 1; }
echo "port $port: refused while held, served when free"
