#!/usr/bin/env bash
# Starts the score service as it runs for many players, on this machine and on 127.0.0.1 only: a
# PostgreSQL cluster in a work folder, N score servers on it and haproxy in front with health checks.
# Ctrl-C stops everything it started.
#   bash scripts/serve-cluster.sh [--servers N] [--port PORT] [--work DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
servers=3
port=8780
work=build/cluster
while [ $# -gt 0 ]; do
  case $1 in
    --servers) servers=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: $0 [--servers N] [--port PORT] [--work DIR]" >&2; exit 2 ;;
  esac
done
source scripts/lib/postgres.sh
source scripts/lib/cluster.sh
if [ ! -x "${SERVER_BIN}" ]; then
  echo "build the server first: cmake --build --preset release --target brackwell_score_server" >&2
  exit 1
fi
mkdir -p "${work}"
work=$(cd "${work}" && pwd)
pg_port=$(free_port)

stopping() {
  trap - INT TERM EXIT
  echo "serve-cluster: stopping"
  stop_haproxy
  stop_servers
  pg_stop "${work}/postgres"
}
trap stopping INT TERM EXIT

pg_start "${work}/postgres" "${pg_port}"
start_postgres_servers "${servers}" "$(pg_conninfo "${pg_port}")" "${work}/server"
write_haproxy_config "${work}/haproxy.cfg" "${port}"
start_haproxy "${work}/haproxy.cfg" "${port}" "${work}/haproxy.log"

echo "serve-cluster: PostgreSQL on 127.0.0.1:${pg_port} (${work}/postgres)"
echo "serve-cluster: ${servers} servers on ports ${SERVER_PORTS[*]}"
echo "serve-cluster: players post to http://127.0.0.1:${port}/brackwell/android/saveScore.php"
echo "serve-cluster: leaderboard http://127.0.0.1:${port}/leaderboard, operator http://127.0.0.1:${port}/operator"
echo "serve-cluster: Ctrl-C stops it all"
# Waits for any of them to end; a server that ends on its own ends the cluster.
wait -n "${HAPROXY_PID}" "${SERVER_PIDS[@]}" || true
