#!/usr/bin/env bash
# Starts a throw-away PostgreSQL cluster on loopback for the storage tests and
# exports FATURAMENTO_TEST_PG. Meant to be sourced; without PostgreSQL the
# variable stays unset and those test runs are skipped.
fat_start_test_pg() {
  local pgbin pgdir port runas=()
  pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$pgbin" ]; then
    echo "PostgreSQL not installed; its test runs will be skipped" >&2
    return 0
  fi
  pgdir=$(mktemp -d /tmp/fatpg.XXXXXX)
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$pgdir"
    runas=(runuser -u postgres --)
  fi
  "${runas[@]}" "$pgbin/initdb" -D "$pgdir/data" -A trust -U fat >/dev/null || return 1
  for port in $(seq "${FAT_PG_PORT:-55432}" 55462); do
    if "${runas[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
         -o "-p $port -k $pgdir -c listen_addresses=127.0.0.1" start >/dev/null 2>&1; then
      "${runas[@]}" "$pgbin/createdb" -h 127.0.0.1 -p "$port" -U fat fattest || return 1
      export FATURAMENTO_TEST_PG="host=127.0.0.1 port=$port user=fat dbname=fattest"
      echo "Test PostgreSQL: $FATURAMENTO_TEST_PG"
      return 0
    fi
  done
  echo "Could not start the test PostgreSQL server; see $pgdir/log" >&2
  return 1
}
fat_start_test_pg
