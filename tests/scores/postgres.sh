#!/usr/bin/env bash
# A throw-away PostgreSQL server for the leaderboard service's tests.
#   postgres.sh start STATE_DIR   initdb in a new temporary folder, start on a free 127.0.0.1 port, create
#                                 the database, write its address to STATE_DIR/address
#   postgres.sh stop STATE_DIR    stop that server and delete its folder
# PostgreSQL refuses to run as root: as root, the server runs as the user postgres (through runuser).
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
  echo "postgres.sh: no PostgreSQL server installed (tools/deps.sh installs the postgresql package)" >&2
  exit 1
fi
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  as_server=(runuser -u postgres --)
fi

stop() {
  if [ -f "$state/folder" ]; then
    folder=$(cat "$state/folder")
    if [ -d "$folder/data" ]; then
      "${as_server[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$folder"
  fi
  rm -rf "$state"
}

case "$action" in
  start)
    stop
    mkdir -p "$state"
    folder=$(mktemp -d /tmp/cannon-scores-pg.XXXXXX)
    echo "$folder" >"$state/folder"
    [ ${#as_server[@]} -eq 0 ] || chown postgres "$folder"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${as_server[@]}" "$bindir/initdb" -D "$folder/data" -U scores -A trust -E UTF8 --locale=C.UTF-8 --no-sync \
      >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    # Durability is not what these tests measure: no fsync, so they stay quick.
    if ! "${as_server[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=200" \
      start >/dev/null; then
      cat "$folder/server.log" >&2
      exit 1
    fi
    "${as_server[@]}" "$bindir/createdb" -h 127.0.0.1 -p "$port" -U scores scores
    echo "postgresql://scores@127.0.0.1:$port/scores" >"$state/address"
    echo "postgres.sh: PostgreSQL $(basename "$(dirname "$bindir")") on 127.0.0.1:$port"
    ;;
  stop)
    stop
    ;;
  *)
    echo "postgres.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
