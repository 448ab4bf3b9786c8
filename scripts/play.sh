#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: in a desktop window when there is a
# display, otherwise in the browser, served on 127.0.0.1 (the address is printed).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target kindling
  exec ./build/kindling "$@"
fi
echo "play: no display here, so the game runs in the browser"
exec ./scripts/serve_web.sh "$@"
