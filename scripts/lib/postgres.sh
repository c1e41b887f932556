# PostgreSQL 15 in a folder of its own, on 127.0.0.1 only: sourced by the cluster, load and test scripts.
# initdb refuses to run as root, so as root the cluster belongs to the `postgres` user that Debian's
# package makes; as anyone else it belongs to the caller.
PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# pg_start DIR PORT: makes the cluster in DIR when it has none, starts it, and creates the role and the
# database "brackwell".
pg_start() {
  local dir=$1 port=$2
  mkdir -p "${dir}"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "${dir}"; fi
  chmod 700 "${dir}"
  if [ ! -f "${dir}/PG_VERSION" ]; then
    pg_as_owner "${PG_BIN}/initdb" -D "${dir}" -A trust -U postgres >"${dir}.initdb.log" 2>&1 || {
      cat "${dir}.initdb.log" >&2
      return 1
    }
  fi
  pg_as_owner "${PG_BIN}/pg_ctl" -D "${dir}" -w -t 30 -l "${dir}/server.log" \
    -o "-p ${port} -k ${dir} -c listen_addresses=127.0.0.1 -c max_connections=300 -c shared_buffers=128MB" \
    start >/dev/null || {
    tail -20 "${dir}/server.log" >&2
    return 1
  }
  pg_as_owner "${PG_BIN}/psql" -h 127.0.0.1 -p "${port}" -U postgres -d postgres -qtA -c \
    "SELECT 1 FROM pg_roles WHERE rolname = 'brackwell'" | grep -q 1 ||
    pg_as_owner "${PG_BIN}/psql" -h 127.0.0.1 -p "${port}" -U postgres -d postgres -q -c \
      "CREATE ROLE brackwell LOGIN" >/dev/null
  pg_as_owner "${PG_BIN}/psql" -h 127.0.0.1 -p "${port}" -U postgres -d postgres -qtA -c \
    "SELECT 1 FROM pg_database WHERE datname = 'brackwell'" | grep -q 1 ||
    pg_as_owner "${PG_BIN}/psql" -h 127.0.0.1 -p "${port}" -U postgres -d postgres -q -c \
      "CREATE DATABASE brackwell OWNER brackwell" >/dev/null
}

# pg_stop DIR [MODE]: stops the cluster (fast by default; "immediate" is a crash).
pg_stop() {
  local dir=$1 mode=${2:-fast}
  [ -f "${dir}/postmaster.pid" ] || return 0
  pg_as_owner "${PG_BIN}/pg_ctl" -D "${dir}" -m "${mode}" -w -t 30 stop >/dev/null 2>&1 || true
}

# pg_conninfo PORT: what the service is given.
pg_conninfo() {
  echo "host=127.0.0.1 port=$1 dbname=brackwell user=brackwell"
}

# pg_sql PORT SQL: one statement's result, unaligned.
pg_sql() {
  PGOPTIONS="-c client_min_messages=warning" "${PG_BIN}/psql" -h 127.0.0.1 -p "$1" -U brackwell -d brackwell -qtA -c "$2"
}

# A free TCP port on 127.0.0.1.
free_port() {
  /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
