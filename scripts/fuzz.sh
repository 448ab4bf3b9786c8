#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers
# on) and runs each for SECONDS (default 60), starting from the seeds in fuzz/corpus/<name>.
# New inputs go to build-fuzz/corpus, crashes to build-fuzz/crashes; any crash fails the run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKINDLING_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  work=build-fuzz/corpus/$target
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  log=build-fuzz/$target.log
  # Leaks are the sanitizer build's to find; here SQLite's caches would end every run.
  if ! ASAN_OPTIONS=detect_leaks=0 "build-fuzz/${target}_fuzz" "$work" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix="build-fuzz/crashes/$target-" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz: $target failed; the input is in build-fuzz/crashes/" >&2
    exit 1
  fi
  grep -E "^#[0-9]+ *DONE" "$log" || tail -n 1 "$log"
done
echo "fuzz: all targets held"
