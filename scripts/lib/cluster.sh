# Score servers on PostgreSQL behind haproxy, all on 127.0.0.1: sourced by serve-cluster.sh and
# load-and-fault.sh after postgres.sh. Every process started is remembered and stopped by stop_cluster.
SERVER_BIN=${SERVER_BIN:-build/release/server/brackwell_score_server}
SERVER_PIDS=()
SERVER_PORTS=()
HAPROXY_PID=""

# wait_for_port PORT: until something listens there (10 s at most).
wait_for_port() {
  local port=$1
  for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "nothing listens on 127.0.0.1:${port}" >&2
  return 1
}

# start_server LOG ARGS...: one server on a free port, its pid and port appended to the lists.
start_server() {
  local log=$1
  shift
  local port
  port=$(free_port)
  "${SERVER_BIN}" --host 127.0.0.1 --port "${port}" "$@" >"${log}" 2>&1 &
  SERVER_PIDS+=($!)
  SERVER_PORTS+=("${port}")
  wait_for_port "${port}"
}

# start_postgres_servers COUNT CONNINFO LOG_PREFIX: COUNT servers on the PostgreSQL store, ready for haproxy
# (which bounds connections per address and tells them the player's address).
start_postgres_servers() {
  local count=$1 conninfo=$2 prefix=$3
  for i in $(seq 1 "${count}"); do
    start_server "${prefix}${i}.log" --store postgres --postgres "${conninfo}" --quiet --trust-forwarded \
      --connections-per-address 0 ${SERVER_EXTRA_ARGS:-}
  done
}

# write_haproxy_config FILE PORT: haproxy on 127.0.0.1:PORT in front of the servers started so far.
write_haproxy_config() {
  local file=$1 port=$2
  {
    cat <<CONFIG
# Written by scripts/lib/cluster.sh for a cluster on this machine; deploy/haproxy/brackwell.cfg is the
# same set-up for real hosts.
global
  maxconn 4096
  nbthread 4

defaults
  mode http
  timeout connect 2s
  timeout client 15s
  timeout server 15s
  timeout http-request 10s
  timeout http-keep-alive 5s
  # A post goes to another server only when the first could not be reached: never sent twice.
  retries 2
  option redispatch

frontend players
  bind 127.0.0.1:${port}
  option forwardfor
  default_backend scores

backend scores
  balance roundrobin
  option httpchk GET /health
  http-check expect status 200
  default-server inter 500ms fall 2 rise 2
CONFIG
    local i=1
    for p in "${SERVER_PORTS[@]}"; do
      echo "  server s${i} 127.0.0.1:${p} check"
      i=$((i + 1))
    done
  } >"${file}"
}

# start_haproxy FILE PORT LOG
start_haproxy() {
  haproxy -f "$1" -db >"$3" 2>&1 &
  HAPROXY_PID=$!
  wait_for_port "$2"
}

stop_haproxy() {
  if [ -n "${HAPROXY_PID}" ]; then
    kill "${HAPROXY_PID}" 2>/dev/null || true
    wait "${HAPROXY_PID}" 2>/dev/null || true
    HAPROXY_PID=""
  fi
}

stop_servers() {
  for pid in "${SERVER_PIDS[@]}"; do
    kill "${pid}" 2>/dev/null || true
  done
  for pid in "${SERVER_PIDS[@]}"; do
    wait "${pid}" 2>/dev/null || true
  done
  SERVER_PIDS=()
  SERVER_PORTS=()
}
