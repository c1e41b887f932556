#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS. A fuzzer uses one core, so
# as many run side by side as there are cores (FUZZ_JOBS sets another number); each one's output goes to
# build/fuzz/fuzz_<name>.log and is shown when it fails. Each target starts from fuzz/corpus/<name> (kept in
# git: seeds and every input that once crashed) and adds what it finds to build/fuzz/corpus/<name>.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]; the exit code is non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(atlas pex legacy_store settings script png_header)
fi
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
side_by_side=${FUZZ_JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${jobs}"

run_one() {
  local target=$1
  local work="build/fuzz/corpus/${target}"
  mkdir -p "${work}"
  SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_${target}" -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/fuzz_${target}-" \
    "${work}" "fuzz/corpus/${target}" >"build/fuzz/fuzz_${target}.log" 2>&1
}

declare -A pids
failed=()
wait_for() {
  local target=$1
  if wait "${pids[$target]}"; then
    echo "== fuzz_${target}: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "build/fuzz/fuzz_${target}.log" || echo done)"
  else
    failed+=("${target}")
    echo "== fuzz_${target}: FAILED"
    tail -60 "build/fuzz/fuzz_${target}.log"
  fi
}
running=()
for target in "${targets[@]}"; do
  echo "== fuzz_${target} for ${seconds} s"
  run_one "${target}" &
  pids[$target]=$!
  running+=("${target}")
  if [ ${#running[@]} -ge "${side_by_side}" ]; then
    wait_for "${running[0]}"
    running=("${running[@]:1}")
  fi
done
for target in "${running[@]}"; do
  wait_for "${target}"
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
