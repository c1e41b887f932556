#!/bin/sh
# Regenerates every runtime picture, sound, font and particle file under data/ from the sources.
# Usage: tools/build-assets.sh [--contact-sheet]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PY=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1 PYTHONHASHSEED=0 SOURCE_DATE_EPOCH=0 LC_ALL=C

cd "$ROOT"
"$PY" tools/art/gen_svgs.py "$ROOT"
"$PY" tools/art/pack.py "$ROOT"
"$PY" tools/art/pex.py "$ROOT/data/particles"
"$PY" tools/sound/synth.py "$ROOT/data/sounds"

mkdir -p data/fonts
for face in DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique; do
    cp /usr/share/fonts/truetype/dejavu/$face.ttf data/fonts/$face.ttf
done
cp /usr/share/doc/fonts-dejavu-core/copyright data/fonts/LICENSE-DejaVu.txt

if [ "${1:-}" = "--contact-sheet" ]; then
    mkdir -p docs
    "$PY" tools/art/contact_sheet.py "$ROOT" docs/contact-sheet.png
fi
