#!/usr/bin/env bash
# The score service under load and under faults, on this machine and on 127.0.0.1 only, for a fixed time.
# Prints two tables:
#  - posts per second (as fast as answers come, at the same client count everywhere) with p50 and p99, and
#    p99 at a fixed 1,000 posts per second: the SQLite store with one process; PostgreSQL with 1, 2 and 4
#    processes behind haproxy; pgbench's single-row insert rate on the same PostgreSQL as the limit;
#  - faults under load (4 processes behind haproxy): kill -9 of one server, a restart of PostgreSQL, a full
#    disk under the database's folder. Every post answered 200 is looked up in the database afterwards.
# Exits non-zero when an acknowledged post is missing.
#   bash scripts/load-and-fault.sh [--short] [--seconds S] [--clients C] [--work DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=10
fault_seconds=8
clients=16
rate=1000
work=build/load
short=0
while [ $# -gt 0 ]; do
  case $1 in
    --short) short=1; seconds=1; fault_seconds=3; shift ;;
    --seconds) seconds=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "usage: $0 [--short] [--seconds S] [--clients C] [--work DIR]" >&2; exit 2 ;;
  esac
done
source scripts/lib/postgres.sh
source scripts/lib/cluster.sh
LOAD_BIN=${LOAD_BIN:-build/release/server/brackwell_load}
for binary in "${SERVER_BIN}" "${LOAD_BIN}"; do
  if [ ! -x "${binary}" ]; then
    echo "build it first: ${binary}" >&2
    exit 1
  fi
done
rm -rf "${work}"
mkdir -p "${work}"
work=$(cd "${work}" && pwd)
pg_dir="${work}/postgres"
pg_port=$(free_port)
front=$(free_port)
disk=""
lost_total=0

cleanup() {
  trap - INT TERM EXIT
  stop_haproxy
  stop_servers
  pg_stop "${pg_dir}" immediate
  if [ -n "${disk}" ] && mountpoint -q "${disk}"; then umount "${disk}" || true; fi
}
trap cleanup INT TERM EXIT

json() { /usr/bin/python3 -c "import json, sys; d = json.loads(sys.argv[1]); print($2)" "$1"; }

# load PORT RATE SECONDS PREFIX [ACKED_FILE]: one run of the generator, its JSON line.
load() {
  local args=(--port "$1" --connections "${clients}" --threads 4 --rate "$2" --seconds "$3" --prefix "$4")
  if [ $# -ge 5 ]; then args+=(--acknowledged "$5"); fi
  "${LOAD_BIN}" "${args[@]}"
}

rows=()
# measure NAME PORT: the closed-loop run and the fixed-rate run, one row of the table.
measure() {
  local name=$1 port=$2 fast fixed
  fast=$(load "${port}" 0 "${seconds}" 10AD0001)
  fixed=$(load "${port}" "${rate}" "${seconds}" 10AD0002)
  rows+=("$(printf '| %-34s | %7s | %9.0f | %7.2f | %7.2f | %13.2f | %s |' "${name}" "${clients}" \
    "$(json "${fast}" 'd["okPerSecond"]')" "$(json "${fast}" 'd["p50Ms"]')" "$(json "${fast}" 'd["p99Ms"]')" \
    "$(json "${fixed}" 'd["p99Ms"]')" "$(json "${fast}" 'sum(v for k, v in d["statuses"].items() if k != "200") + d["failed"]')")")
}

echo "load-and-fault: ${seconds} s a row, ${clients} clients, machine load $(cut -d' ' -f1-3 /proc/loadavg)"

# -- SQLite, one process ---------------------------------------------------------------------------------
start_server "${work}/sqlite.log" --db "${work}/sqlite.db" --quiet --address-rate 0 --connections-per-address 0
measure "SQLite, 1 process" "${SERVER_PORTS[0]}"
stop_servers

# -- PostgreSQL, 1, 2 and 4 processes behind haproxy -----------------------------------------------------
pg_start "${pg_dir}" "${pg_port}"
conninfo=$(pg_conninfo "${pg_port}")
SERVER_EXTRA_ARGS="--address-rate 0"
for count in 1 2 4; do
  start_postgres_servers "${count}" "${conninfo}" "${work}/pg${count}-"
  write_haproxy_config "${work}/haproxy.cfg" "${front}"
  start_haproxy "${work}/haproxy.cfg" "${front}" "${work}/haproxy.log"
  measure "PostgreSQL, ${count} process(es), haproxy" "${front}"
  stop_haproxy
  stop_servers
done

# -- pgbench's single-row insert on the same PostgreSQL, the same client count ----------------------------
pg_sql "${pg_port}" "CREATE TABLE bench_scores (LIKE scores INCLUDING ALL)" >/dev/null
cat >"${work}/insert.sql" <<'SQL'
INSERT INTO bench_scores (received_ms, day, test, id_app, score, max_score, total_score, credit, total_credit) VALUES (1, 20260101, 0, '10AD0000-0000-0000-0000-000000000000', 1, 1, 1, 0, 1);
SQL
bench=$(pgbench -h 127.0.0.1 -p "${pg_port}" -U brackwell -n -f "${work}/insert.sql" -c "${clients}" -j 4 \
  -T "${seconds}" brackwell 2>/dev/null | sed -n 's/^tps = \([0-9.]*\).*/\1/p')
rows+=("$(printf '| %-34s | %7s | %9.0f | %7s | %7s | %13s | %s |' "pgbench single-row INSERT" "${clients}" "${bench}" - - - -)")

echo
echo "| setup                              | clients | posts/s   | p50 ms  | p99 ms  | p99 ms at ${rate}/s | not 200 |"
echo "|------------------------------------|---------|-----------|---------|---------|----------------|---------|"
for row in "${rows[@]}"; do echo "${row}"; done

# -- faults under load, 4 processes behind haproxy --------------------------------------------------------
# The disk fault needs a small disk of its own under the database: a tmpfs, which only root can mount. The
# other faults run on the same cluster.
pg_stop "${pg_dir}" fast
# A container without the right to mount runs the other two.
if [ "$(id -u)" -eq 0 ] && mkdir -p "${work}/disk" && mount -t tmpfs -o size=160m tmpfs "${work}/disk" 2>/dev/null; then
  disk="${work}/disk"
  chmod 755 "${disk}"
  pg_dir="${disk}/postgres"
  pg_port=$(free_port)
fi
pg_start "${pg_dir}" "${pg_port}"
conninfo=$(pg_conninfo "${pg_port}")
start_postgres_servers 4 "${conninfo}" "${work}/fault-"
write_haproxy_config "${work}/haproxy.cfg" "${front}"
start_haproxy "${work}/haproxy.cfg" "${front}" "${work}/haproxy.log"

# in_database FILE: how many of the installation ids in FILE have a post in the database.
in_database() {
  pg_sql "${pg_port}" "CREATE TABLE IF NOT EXISTS acked (id TEXT); TRUNCATE acked" >/dev/null
  "${PG_BIN}/psql" -h 127.0.0.1 -p "${pg_port}" -U brackwell -d brackwell -qc "\\copy acked FROM '$1'" >/dev/null
  pg_sql "${pg_port}" "SELECT count(*) FROM acked a WHERE EXISTS (SELECT 1 FROM reports r WHERE r.id_app = a.id)
    OR EXISTS (SELECT 1 FROM scores s WHERE s.id_app = a.id)"
}

faults=()
# fault NAME PREFIX ACTION: load at a fixed rate; ACTION runs a second in; then the acknowledged posts are
# looked up.
fault() {
  local name=$1 prefix=$2 action=$3 result sent ok errors failed found lost
  load "${front}" 500 "${fault_seconds}" "${prefix}" "${work}/${prefix}.acked" >"${work}/${prefix}.json" &
  local loader=$!
  sleep 1
  "${action}"
  wait "${loader}"
  result=$(cat "${work}/${prefix}.json")
  sent=$(json "${result}" 'd["sent"]')
  ok=$(json "${result}" 'd["ok"]')
  errors=$(json "${result}" 'd["answered"] - d["ok"]')
  failed=$(json "${result}" 'd["failed"]')
  found=$(in_database "${work}/${prefix}.acked")
  lost=$((ok - found))
  lost_total=$((lost_total + lost))
  faults+=("$(printf '| %-36s | %6s | %6s | %13s | %9s | %15s | %4s |' "${name}" "${sent}" "${ok}" "${errors}" \
    "${failed}" "${found}" "${lost}")")
}

kill_one_server() { kill -9 "${SERVER_PIDS[0]}"; }
restart_postgres() {
  pg_stop "${pg_dir}" fast
  sleep 1
  pg_start "${pg_dir}" "${pg_port}"
}
fill_the_disk() {
  dd if=/dev/zero of="${disk}/filler" bs=1M status=none 2>/dev/null || true
  sleep $((fault_seconds / 3 + 1))
  rm -f "${disk}/filler"
  # A database that stopped for want of space is started again.
  if ! pg_sql "${pg_port}" "SELECT 1" >/dev/null 2>&1; then
    pg_stop "${pg_dir}" immediate
    pg_start "${pg_dir}" "${pg_port}"
  fi
}

fault "kill -9 of one of 4 servers" 10AD00F1 kill_one_server
fault "PostgreSQL restart" 10AD00F2 restart_postgres
if [ -n "${disk}" ]; then
  fault "full disk under the database" 10AD00F3 fill_the_disk
else
  faults+=("| full disk under the database         | (needs the right to mount a tmpfs of its own: not run)              |")
fi

echo
echo "| fault under 500 posts/s              | sent   | 200    | error answers | no answer | 200s in database | lost |"
echo "|--------------------------------------|--------|--------|---------------|-----------|------------------|------|"
for row in "${faults[@]}"; do echo "${row}"; done
echo
if [ "${lost_total}" -ne 0 ]; then
  echo "load-and-fault: ${lost_total} acknowledged posts are not in the database"
  exit 1
fi
echo "load-and-fault: every acknowledged post is in the database"
