#!/usr/bin/env bash
# Builds the game and runs every test: the release build, then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (less the art pipeline's Python checks, which the release
# suite has run and no sanitizer changes), then 30 seconds of each fuzz target (clang; as many side by side as
# there are cores), then the web build played in headless Chromium.
# Each step that runs is counted; the last line says how many passed and failed, and the exit code is
# non-zero when any failed. A new step is one more `step NAME COMMAND...` line.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
passed=0
failed=0
failures=()

# Runs one step, records whether it passed, and goes on either way.
step() {
  local name=$1
  shift
  echo "== ${name}"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failures+=("${name}")
    echo "== ${name}: FAILED"
  fi
}

build_and_test() {
  local preset=$1
  shift
  cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" -j "${jobs}" &&
    ctest --preset "${preset}" -j "${jobs}" "$@"
}

step "release build and tests" build_and_test release
step "asan build and tests" build_and_test asan -LE art
step "fuzz atlas pex legacy_store settings script png_header" scripts/fuzz.sh 30

# The web build (libraries from Debian's sources, once) played in headless Chromium, hosted by the release
# build's score service.
web_build_and_test() {
  bash scripts/build-web.sh && /usr/bin/python3 tests/web/browser_test.py --site build/web \
    --server build/release/server/brackwell_score_server --out build/web-test
}
step "web build and browser test" web_build_and_test

if [ ${#failures[@]} -gt 0 ]; then
  echo "failed: ${failures[*]}"
fi
echo "${passed} passed, ${failed} failed"
[ "${failed}" -eq 0 ]
