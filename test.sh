#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. PostgreSQL runs of the
# storage tests need FATURAMENTO_TEST_PG (a libpq connection string), the on-screen tests
# FATURAMENTO_TEST_DISPLAY (an X display at 1366x768); .ci/run sets both.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
