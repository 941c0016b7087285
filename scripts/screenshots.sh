#!/bin/sh
# Renders the main screens to PNG files offscreen with a temporary HOME.
#   scripts/screenshots.sh [build folder] [output folder]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$build/screenshots}
cmake --build "$build" --target saldovyn_screenshots -j2
QT_QPA_PLATFORM=offscreen "$build/scripts/screenshots/saldovyn_screenshots" "$out"
# The statement PDFs, one PNG per page (poppler-utils).
for pdf in "$out"/*.pdf; do
  pdftoppm -png -r 100 "$pdf" "${pdf%.pdf}"
done
