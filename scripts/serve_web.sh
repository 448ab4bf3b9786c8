#!/usr/bin/env bash
# Builds the browser game and serves it on 127.0.0.1, printing the address.
# Usage: scripts/serve_web.sh [PORT]   (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8080}"
./scripts/build_web.sh
site="$PWD/build-web/site"
echo "serve_web: Kindling is at http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
