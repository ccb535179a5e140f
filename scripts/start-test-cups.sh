#!/usr/bin/env bash
# Starts a throw-away print server on loopback with one raw queue, the server's default,
# whose device writes each job to a file, and exports FATURAMENTO_TEST_CUPS (host:port),
# FATURAMENTO_TEST_CUPS_QUEUE and FATURAMENTO_TEST_CUPS_OUTPUT (that file). Meant to be
# sourced; without the server installed the variables stay unset and the raw-queue test
# is skipped.
fat_start_test_cups() {
  local dir port user group pid tries cupsd=/usr/sbin/cupsd lpadmin lib=/usr/lib/cups
  lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
  if [ ! -x "$cupsd" ] || [ ! -x "$lpadmin" ] || ! command -v lpstat >/dev/null; then
    echo "Print server not installed; the raw-queue test will be skipped" >&2
    return 0
  fi
  dir=$(mktemp -d /tmp/fatcups.XXXXXX)
  chmod 755 "$dir"
  mkdir -p "$dir"/{spool,cache,state,tmp,log,out,bin/backend}
  chmod 777 "$dir/out"
  # The server's own helpers, and a backend of ours: the file device is refused for raw queues.
  for sub in daemon filter cgi-bin notifier monitor; do
    if [ -e "$lib/$sub" ]; then ln -s "$lib/$sub" "$dir/bin/$sub"; fi
  done
  cat > "$dir/bin/backend/fattest" <<'SH'
#!/bin/sh
# Test device: writes the job, byte for byte, to the file named by the device URI.
[ $# -eq 0 ] && { echo 'direct fattest "Unknown" "Test file device"'; exit 0; }
out=${DEVICE_URI#fattest:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$out.part" && mv "$out.part" "$out"
SH
  chmod 755 "$dir/bin/backend/fattest"
  if [ "$(id -u)" -eq 0 ]; then
    user=lp; group=lp
    chown lp:lp "$dir"/{spool,cache,tmp}
  else
    user=$(id -un); group=$(id -gn)
  fi
  for port in $(seq "${FAT_CUPS_PORT:-56631}" 56661); do
    # A port that answers belongs to another server.
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User $user
Group $group
SystemGroup $(id -gn)
CONF
    cat > "$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 &
    pid=$!
    for tries in $(seq 50); do
      lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1 && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null || ! lpstat -h "127.0.0.1:$port" -r >/dev/null 2>&1; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      continue
    fi
    if ! "$lpadmin" -h "127.0.0.1:$port" -p fattest -E -v "fattest:$dir/out/job.prn" 2>"$dir/log/lpadmin" ||
       ! "$lpadmin" -h "127.0.0.1:$port" -d fattest 2>>"$dir/log/lpadmin"; then
      echo "Could not create the test print queue; see $dir/log" >&2
      kill "$pid" 2>/dev/null || true
      return 1
    fi
    export FATURAMENTO_TEST_CUPS="127.0.0.1:$port"
    export FATURAMENTO_TEST_CUPS_QUEUE=fattest
    export FATURAMENTO_TEST_CUPS_OUTPUT="$dir/out/job.prn"
    export FATURAMENTO_TEST_CUPS_PID="$pid"
    echo "Test print server: $FATURAMENTO_TEST_CUPS, queue fattest -> $FATURAMENTO_TEST_CUPS_OUTPUT"
    return 0
  done
  echo "Could not start the test print server; see $dir/log" >&2
  return 1
}
fat_start_test_cups
