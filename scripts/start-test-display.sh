#!/usr/bin/env bash
# Starts a throw-away X server (Xvfb, one 1366x768 screen) for the on-screen tests and
# exports FATURAMENTO_TEST_DISPLAY. Meant to be sourced; without Xvfb the variable stays
# unset and those tests are skipped. The server ends with the shell that sourced this.
fat_start_test_display() {
  local n
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb not installed; the on-screen tests will be skipped" >&2
    return 0
  fi
  for n in $(seq "${FAT_X_DISPLAY:-91}" 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    FAT_XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      trap 'kill "$FAT_XVFB_PID" 2>/dev/null' EXIT
      export FATURAMENTO_TEST_DISPLAY=":$n"
      echo "Test X display: $FATURAMENTO_TEST_DISPLAY (1366x768)"
      return 0
    fi
    kill "$FAT_XVFB_PID" 2>/dev/null
  done
  echo "Could not start Xvfb; the on-screen tests will be skipped" >&2
  return 0
}
fat_start_test_display
