#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the web build need.
# Idempotent; runs as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libstb-dev
  # HTTP for the A/B file, remote values and the collector (client and `kindling-cli serve`).
  libcpp-httplib-dev
  # `kindling-cli serve`: connections read under header and body deadlines, bodies limited as sent.
  libboost-dev
  # Its cloud saves: ids and secrets from the system's cryptographic random source, salted hashes.
  libssl-dev
  # The cloud saves in PostgreSQL when several servers share them (`serve --saves postgresql://...`).
  libpq-dev
  emscripten nodejs librsvg2-bin
  # The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
  clang libclang-rt-14-dev
  # The window and the browser game: GLES 2 + GLFW, OpenAL for the window's sound, the font
  # (cut down with fonttools), and Xvfb + Chromium for the desktop and browser tests.
  libglfw3-dev libgles-dev libopenal-dev fonts-dejavu-core fonttools xvfb xauth chromium
  # The interface art: SVG rasterised into the sprite sheet at build time, then cut to a palette.
  librsvg2-bin python3 pngquant
  # Recompresses those PNGs losslessly for the browser's download.
  zopfli
  # The web build's brotli forms of its files, which `kindling-cli serve --site` sends.
  brotli
  # Shrinks the browser game's script past what emscripten's own pass does.
  terser
  # The window's reminders go through the desktop's notification service.
  libnotify-bin
  # The word list the spelling check of the game's texts reads.
  wbritish
  # The event and save databases the server can use past one machine, run locally by
  # scripts/backends.sh for the tests.
  clickhouse-server postgresql
)
# Node from other sources brings its own npm; Debian's only when there is none.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
