#!/usr/bin/env bash
# Starts or stops the event database and the save database as local processes on loopback, with
# their data in DIR, for the tests that run the server past one machine.
#
#   scripts/backends.sh start DIR   prints the addresses (also kept in DIR/addresses.env) once
#                                    both answer
#   scripts/backends.sh stop DIR
#   scripts/backends.sh pause-events DIR SECONDS   stops the event database, waits, starts it
#                                    again and waits until it answers (a restart under load)
#
# The save database refuses to run as root, so under root it runs as Debian's `postgres` user:
# DIR must then be reachable for that user (every folder above it searchable).
# Both accept connections from this machine only and without a password: test data only.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR | pause-events DIR SECONDS" >&2; exit 2; }
[ $# -eq 2 ] || [ $# -eq 3 ] || usage
action="$1"
mkdir -p "$2"
dir="$(cd "$2" && pwd)"
pg_bin=/usr/lib/postgresql/15/bin

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

start_clickhouse() {
  local ch="$dir/clickhouse" http tcp
  mkdir -p "$ch/data" "$ch/tmp" "$ch/user_files"
  http=$(free_port); tcp=$(free_port)
  cat > "$ch/config.xml" <<EOF
<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>$ch/server.log</log><errorlog>$ch/server.err.log</errorlog></logger>
  <http_port>$http</http_port>
  <tcp_port>$tcp</tcp_port>
  <listen_host>127.0.0.1</listen_host>
  <path>$ch/data/</path>
  <tmp_path>$ch/tmp/</tmp_path>
  <user_files_path>$ch/user_files/</user_files_path>
  <users_config>/etc/clickhouse-server/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mark_cache_size>67108864</mark_cache_size>
</yandex>
EOF
  echo "http://127.0.0.1:$http" > "$ch/address"
  run_clickhouse
}

run_clickhouse() {
  clickhouse-server --config-file="$dir/clickhouse/config.xml" --pid-file="$dir/clickhouse/server.pid" --daemon
}

stop_clickhouse() {
  local pidfile="$dir/clickhouse/server.pid" pid
  [ -f "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$pidfile"
}

start_postgres() {
  local pg="$dir/postgres" port
  mkdir -p "$pg"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$pg"; fi
  if ! as_pg test -w "$pg"; then
    echo "backends: $pg is not writable for the postgres user; make every folder above it searchable (chmod o+x)" >&2
    exit 1
  fi
  port=$(free_port)
  [ -f "$pg/data/PG_VERSION" ] || as_pg "$pg_bin/initdb" -D "$pg/data" -U postgres -A trust --no-sync >"$pg/initdb.log"
  as_pg "$pg_bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -s \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $pg -c fsync=off" start
  echo "postgresql://postgres@127.0.0.1:$port/postgres" > "$pg/address"
  echo "$port" > "$pg/port"
}

wait_until_both_answer() {
  local ch pgport
  ch=$(cat "$dir/clickhouse/address"); pgport=$(cat "$dir/postgres/port")
  for _ in $(seq 1 150); do
    if [ "$(python3 -c "import urllib.request,sys; print(urllib.request.urlopen(sys.argv[1] + '/ping', timeout=1).read().decode().strip())" "$ch" 2>/dev/null)" = "Ok." ] &&
       "$pg_bin/pg_isready" -q -h 127.0.0.1 -p "$pgport"; then
      return 0
    fi
    sleep 0.2
  done
  echo "backends: not both answering after 30 s; logs in $dir/clickhouse and $dir/postgres" >&2
  exit 1
}

case "$action" in
  start)
    start_clickhouse
    start_postgres
    wait_until_both_answer
    {
      echo "KINDLING_CLICKHOUSE=$(cat "$dir/clickhouse/address")"
      echo "KINDLING_POSTGRES=$(cat "$dir/postgres/address")"
    } > "$dir/addresses.env"
    cat "$dir/addresses.env"
    ;;
  pause-events)
    [ $# -eq 3 ] || usage
    stop_clickhouse
    sleep "$3"
    run_clickhouse
    wait_until_both_answer
    ;;
  stop)
    stop_clickhouse
    if [ -f "$dir/postgres/data/postmaster.pid" ]; then
      as_pg "$pg_bin/pg_ctl" -D "$dir/postgres/data" -s -m fast stop || true
    fi
    ;;
  *) usage ;;
esac
