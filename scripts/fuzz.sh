#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs each for SECONDS, one after another.
# Each target starts from fuzz/corpus/<name> (kept in git: seeds and every input that once crashed) and
# adds what it finds to build/fuzz/corpus/<name>. Usage: scripts/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(atlas pex legacy_store settings script png_header)
fi
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${jobs}"
for target in "${targets[@]}"; do
  echo "== fuzz_${target} for ${seconds} s"
  work="build/fuzz/corpus/${target}"
  mkdir -p "${work}"
  SDL_VIDEODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_${target}" -max_total_time="${seconds}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/fuzz_${target}-" \
    "${work}" "fuzz/corpus/${target}"
done
