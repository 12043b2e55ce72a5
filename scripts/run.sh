#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (Trevolunde, or
# the directory edition with --qoz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
program=trevolunde
product=Trevolunde
if [ "${1:-}" = "--qoz" ]; then program=qoz-plorandis; product=QOZ-PLORANDIS; shift; fi
# The demo map of France, built once, becomes the map folder unless one is set.
map=$(bash "$root/scripts/build-demo-map.sh")
"$root/build/tools/francemap/cli/francemap" --register "$product" "$map"
exe="$root/build/shell/$program"
if [ ! -x "$exe" ]; then
  echo "Build finished. The program window ($program) is not part of the build yet."
  render="$root/build/tools/maprender/maprender"
  if [ -x "$render" ]; then
    views="$root/build/demo-views"
    mkdir -p "$views"
    "$render" --map "$map" --size 1024x900 --center 2.6,46.5 --scale 1400 --out "$views/france.png"
    "$render" --map "$map" --size 1024x900 --center 2.24,48.85 --scale 30 --out "$views/hauts-de-seine.png"
    "$render" --map "$map" --format Format2-Rues.txt --size 1024x900 --center 2.236,48.815 \
      --scale 2.5 --out "$views/meudon.png"
    echo "Rendered views of the demo map in $views"
  fi
  exit 0
fi
exec "$exe" "$@"
