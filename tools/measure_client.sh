#!/usr/bin/env bash
# The running client's memory and frame rate: starts the local test server on a free loopback
# port and the client (build/tools/client_probe/zorvik_probe, the client's own wiring) under a
# virtual display if there is none, signs in as a guest, stays 25 s at the login screen, in the
# lobby and in a race against the server's bots, and prints VmRSS, heap, the driver's files and
# the FPS line for each, with the machine's load. Build first:
# cmake --build build --target zorvik_probe zorvik_test_server
# Usage: tools/measure_client.sh [seconds per screen [probe options, e.g. --last lobby]]
# (LP_NUM_THREADS is passed on as set; ZV_PROBE_WRAP="heaptrack -o FILE" runs the client under a
# profiler, with ZV_PROBE_HOLD=1 so its leak report is what the last screen held; ZV_PROBE_MAPS=DIR
# saves its /proc/self/smaps at each figure.)
set -euo pipefail
. "$(dirname "$0")/printed_port.sh"
cd "$(dirname "$0")/.."
STAY=${1:-25}
SERVER=build/tools/test_server/zorvik_test_server
PROBE=build/tools/client_probe/zorvik_probe
for b in "$SERVER" "$PROBE"; do
  [ -x "$b" ] || { echo "measure_client: $b is missing (build it first)" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
tmp=$(mktemp -d)
spid=""
cleanup() {
  [ -n "$spid" ] && kill "$spid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
"$SERVER" --port 0 --packs build/served_packs --data "$tmp/data" >"$tmp/server.out" 2>&1 &
spid=$!
port=$(printed_port "$tmp/server.out" 200) || true
[ -n "$port" ] || { echo "measure_client: the test server printed no port" >&2; exit 1; }
mkdir -p "$tmp/home/.local/share"
echo "load before: $(uptime)"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" ALSOFT_DRIVERS=null \
  ${ZV_PROBE_WRAP:-} "$PROBE" --port "$port" --login "$STAY" --lobby "$STAY" --race "$STAY" \
  "${@:2}" 2>"$tmp/client.err" ||
  { echo "measure_client: the client stopped early:" >&2; tail -20 "$tmp/client.err" >&2; exit 1; }
echo "load after:  $(uptime)"
