#!/usr/bin/env bash
# Kills `kindling-cli play --report-saves` ROUNDS times (500 unless given) around the
# welcome-back panel and checks after each kill that the reward is owed exactly once.
# Usage: scripts/offer_kill_loop.sh [ROUNDS] [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-500}"
build="${2:-$root/build}"
cmake --build "$build" --target kindling-cli kindling-tests >/dev/null
KINDLING_OFFER_KILL_ROUNDS="$rounds" "$build/kindling-tests" --gtest_filter='CliOfferKill.*' --gtest_brief=1
