#!/usr/bin/env bash
# Builds the web configuration with Debian's emscripten into build-web/.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release ${KINDLING_WERROR:+-DKINDLING_WERROR=$KINDLING_WERROR} >/dev/null
cmake --build build-web -j "${KINDLING_JOBS:-$(nproc)}"
# Content-named copies and their gzip and brotli forms, for `kindling-cli serve --site`.
python3 scripts/pack_site.py build-web/site
