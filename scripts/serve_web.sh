#!/usr/bin/env bash
# Builds the browser game and serves it with its services from one local server, printing
# the address. Usage: scripts/serve_web.sh [PORT]   (default 8080; the data folder is
# build-web/serve-data unless KINDLING_SERVE_DATA says otherwise)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
./scripts/build_web.sh
cmake --build build --target kindling-cli -j "${KINDLING_JOBS:-8}" >/dev/null
data="${KINDLING_SERVE_DATA:-$PWD/build-web/serve-data}"
echo "serve_web: Kindling is at http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec ./build/kindling-cli serve --site "$PWD/build-web/site" --data "$data" --port "$port" --host 127.0.0.1
