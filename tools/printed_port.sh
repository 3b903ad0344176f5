# printed_port FILE [TRIES]: waits (TRIES x 50 ms, 100 by default) for the local test server
# started with --port 0 to print "listening on 127.0.0.1:N" into FILE, and prints N; nothing and
# a failing status when it never does. Sourced by the scripts that start the server.
printed_port() {
  local port=""
  for _ in $(seq "${2:-100}"); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$1")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] && echo "$port"
}
