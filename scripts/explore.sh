#!/usr/bin/env bash
# Runs the random player over seeds 1..SEEDS, MINUTES game minutes each, JOBS at a time
# (default 8), with the release build's kindling-cli. Prints every broken check with the file
# that holds its replay steps, and a summary; exits 1 when any check broke.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
  echo "usage: scripts/explore.sh SEEDS MINUTES [JOBS] [FIRST_SEED]" >&2
  exit 2
fi
seeds=$1
minutes=$2
jobs=${3:-8}
first=${4:-1}
cli=${KINDLING_CLI:-build/kindling-cli}
out=${KINDLING_EXPLORE_OUT:-build/explore}
rm -rf "$out"
mkdir -p "$out"

started=$(date +%s)
seq "$first" $((first + seeds - 1)) |
  xargs -P "$jobs" -I{} sh -c "'$cli' explore --seed {} --minutes '$minutes' > '$out/{}.txt' 2>&1; echo \"{} \$?\" >> '$out/status'"

broken=0
while read -r seed status; do
  if [[ $status != 0 ]]; then
    broken=$((broken + 1))
    echo "seed $seed (exit $status): $(head -n 1 "$out/$seed.txt")"
    echo "  steps: $out/$seed.txt"
  fi
done < <(sort -n "$out/status")
echo "explore: $seeds seeds of $minutes game minutes, $broken broken, $(($(date +%s) - started)) s"
[[ $broken == 0 ]]
