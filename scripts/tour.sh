#!/usr/bin/env bash
# Builds the game and walks every screen and mode at 960x540 and 1920x1080, one PNG each:
#   bash scripts/tour.sh OUTDIR
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target brackwell_tour >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/build/release/tools/tour/brackwell_tour" "$1"
ls "$1"/*/*.png | wc -l | xargs echo "screenshots:"
