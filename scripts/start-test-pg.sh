#!/usr/bin/env bash
# Starts a throw-away PostgreSQL cluster on loopback for the storage tests and
# exports FATURAMENTO_TEST_PG. Meant to be sourced.
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pgbin" ]; then
  echo "PostgreSQL not installed; its test runs will be skipped" >&2
  return 0 2>/dev/null || exit 0
fi
pgdir=$(mktemp -d /tmp/fatpg.XXXXXX)
pgport=${FAT_PG_PORT:-55432}
runas=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pgdir"
  runas=(runuser -u postgres --)
fi
"${runas[@]}" "$pgbin/initdb" -D "$pgdir/data" -A trust -U fat >/dev/null
"${runas[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -o "-p $pgport -k $pgdir -c listen_addresses=127.0.0.1" -l "$pgdir/log" -w start >/dev/null
"${runas[@]}" "$pgbin/createdb" -h 127.0.0.1 -p "$pgport" -U fat fattest
export FATURAMENTO_TEST_PG="host=127.0.0.1 port=$pgport user=fat dbname=fattest"
echo "Test PostgreSQL: $FATURAMENTO_TEST_PG"
