#!/usr/bin/env bash
# Rebuilds every level template from assets/level_sources into assets/levels, checks them and
# redraws docs/level_contact_sheet.png. Usage: scripts/build_levels.sh [BUILD_DIR]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cli="$build/kindling-cli"

if [ ! -x "$cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja
  cmake --build "$build" --target kindling-cli
elif ! cmake --build "$build" --target kindling-cli >/dev/null; then
  echo "build_levels: could not bring kindling-cli up to date; using the one in $build" >&2
fi

# Build into a scratch folder first: a broken source leaves the committed set untouched, and
# templates whose source was removed disappear with the swap.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$cli" level build "$root"/assets/level_sources/*.txt --out "$scratch"
"$cli" level check "$scratch"/level_*.json >/dev/null

mkdir -p "$root/assets/levels"
rm -f "$root"/assets/levels/level_*.json
cp "$scratch"/level_*.json "$root/assets/levels/"

mapfile -t templates < <(ls "$root"/assets/levels/level_*.json | sort -V)
"$cli" level sheet "${templates[@]}" --png "$root/docs/level_contact_sheet.png" --size 260 --columns 6
echo "build_levels: ${#templates[@]} templates in assets/levels"
