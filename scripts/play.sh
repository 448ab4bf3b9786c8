#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless on a short demo run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kindling-cli
./build/kindling-cli script scripts/demo.script
