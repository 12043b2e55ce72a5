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
  views="$root/build/tools/francemap/render/francemap-views"
  if [ -x "$views" ]; then
    "$views" "$map" "$root/build/demo-views"
    echo "Rendered views of the demo map in $root/build/demo-views"
  fi
  exit 0
fi
# Both programs in the desktop's menu, each with its own icon.
bash "$root/scripts/install-desktop.sh" "$root/build"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Build finished. No display: start $exe from a desktop session."
  exit 0
fi
# The GL map window needs X11 (XWayland on a Wayland desktop).
GDK_BACKEND=x11 exec "$exe" "$@"
