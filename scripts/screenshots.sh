#!/bin/sh
# Renders the main screens to PNG files offscreen with a temporary HOME, in the
# light look, the dark look or both (the default; each in a folder of its name).
#   scripts/screenshots.sh [light|dark|both] [build folder] [output folder]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
look=${1:-both}
case $look in
    light) looks=light ;;
    dark) looks=dark ;;
    both) looks="light dark" ;;
    *) echo "usage: $0 [light|dark|both] [build folder] [output folder]" >&2; exit 2 ;;
esac
build=${2:-$root/build}
out=${3:-$build/screenshots}
cmake --build "$build" --target saldovyn_screenshots -j2
for each in $looks; do
    QT_QPA_PLATFORM=offscreen "$build/scripts/screenshots/saldovyn_screenshots" "$out/$each" "$each"
    # The statement PDFs, one PNG per page (poppler-utils): printed, so alike in both looks.
    for pdf in "$out/$each"/*.pdf; do
        pdftoppm -png -r 100 "$pdf" "${pdf%.pdf}"
    done
done
