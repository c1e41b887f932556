#!/usr/bin/env bash
# Builds the game and runs every test: the release build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then 30 seconds of each fuzz target (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
for preset in release asan; do
  echo "== ${preset}"
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  ctest --preset "${preset}"
done
echo "== fuzz"
scripts/fuzz.sh 30
