#!/usr/bin/env bash
# Installs what is missing, builds and starts Faturamento in the installation
# folder ./instalacao (created on first start; the program offers to set it up).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
mkdir -p instalacao/FATURA
cd instalacao/FATURA
exec ../../build/faturamento "$@"
