#!/usr/bin/env bash
# Builds the game and walks every screen and mode at each screen size, one PNG (and one .layout file of
# what shows where) each:
#   bash scripts/tour.sh OUTDIR [WxH[@RATIO]...]
# Without sizes it takes every supported one: 800x480 854x480 960x540 1024x768 1280x720 1280x800 1920x1080
# 2340x1080 2560x1440 and 1280x720@2 (a 1280x720 window on a high-DPI output of 2 pixels per point).
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 OUTDIR [WxH[@RATIO]...]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target brackwell_tour >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/build/release/tools/tour/brackwell_tour" "$@"
ls "$1"/*/*.png | wc -l | xargs echo "screenshots:"
