#!/usr/bin/env bash
# Builds the game and runs every test: the release build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then 30 seconds of each fuzz target (clang), then the web
# build played in headless Chromium.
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
echo "== web"
bash scripts/build-web.sh
/usr/bin/python3 tests/web/browser_test.py --site build/web \
  --server build/release/tools/score_server/brackwell_score_server --out build/web-test
