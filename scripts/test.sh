#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the suite, the random player
# over a few hundred seeds, the suite again
# under the address and undefined-behaviour sanitizers, the thread tests under ThreadSanitizer,
# a short run of every fuzz target, the local event and save databases, the web build's smoke run, the browser game in headless
# Chromium and the desktop window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
jobs=$(nproc)

step() { printf '\n== %s\n' "$*"; }

# Warnings stop the build here, never in a user's build. The main build is the one users
# get (Release, -O3), since the optimiser is where a new compiler finds new warnings.
step "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKINDLING_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

step "tests"
ctest --test-dir build --output-on-failure -j "$jobs"

step "random player: 300 seeds of 3 game minutes"
./scripts/explore.sh 300 3 "$jobs"

step "tests under sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKINDLING_SANITIZE=ON -DKINDLING_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs" --target kindling-tests kindling-cli
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

step "thread tests under ThreadSanitizer"
# Only the code that takes results from other threads (the HTTP client, remote values), so it
# stays cheap; the rest has no threads.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINDLING_TSAN=ON -DKINDLING_WERROR=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target kindling-tsan-tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan/suppressions.txt" ./build-tsan/kindling-tsan-tests

step "fuzz targets, a few seconds each"
./scripts/fuzz.sh 5

step "event and save databases on loopback: the events in ClickHouse, the cloud saves in PostgreSQL, and at scale"
backends="$(mktemp -d)"
chmod o+x "$backends"
./scripts/backends.sh start "$backends/db"
# shellcheck disable=SC1091
# The scale tests: 8 posters over two servers for 20 s with ClickHouse stopped for 5 s of it;
# 50 devices racing in pairs on 25 accounts through two servers for 5 s on SQLite and PostgreSQL.
( . "$backends/db/addresses.env" &&
  KINDLING_CLICKHOUSE="$KINDLING_CLICKHOUSE" KINDLING_POSTGRES="$KINDLING_POSTGRES" KINDLING_BACKENDS="$backends/db" \
    ./build/kindling-tests --gtest_filter='ClickHouseEvents.*:PostgresCloudSaves.*:*/postgres:EventsAtScale.*:SavesAtScale.*' ) ||
  { ./scripts/backends.sh stop "$backends/db"; exit 1; }
./scripts/backends.sh stop "$backends/db"

step "web build"
KINDLING_WERROR=ON ./scripts/build_web.sh
node build-web/kindling-web-smoke.js

step "browser test"
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
node tests/browser/web_test.mjs build-web/site build-web/browser-test --game

step "desktop test"
# The first playable frame of the window on a virtual display, with a store of its own.
desktop_store="$(mktemp -d)"
trap 'rm -rf "$desktop_store"' EXIT
# No sound card here: OpenAL's null output still runs the window's mixer.
# A fresh store opens on the consent question; the driver answers it as a player would.
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./build/kindling --store "$desktop_store/settings.sqlite" --playable-scene Startup --screenshot build/desktop-consent.png --timeout 120
printf 'wait-scene Startup\npress agreeButton\nwait-scene GamePlay 30\n' | ./build/kindling-cli script --store "$desktop_store/settings.sqlite" -
ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./build/kindling --store "$desktop_store/settings.sqlite" --screenshot build/desktop-first-frame.png --timeout 120
# The picture fills the world area in windows of phone, tablet and desktop shapes.
for size in 360x740 390x844 430x932 820x1180 450x800 1280x800 844x390; do
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1400x1300x24" \
    ./build/kindling --store "$desktop_store/settings.sqlite" --size "$size" --screenshot "build/desktop-$size.png" \
    --timeout 120 --print "locate figure" --print "locate Box" --print "state CameraFit" | node tests/desktop/framing_check.mjs "$size"
done

step "all tests passed"
