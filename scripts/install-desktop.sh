#!/usr/bin/env bash
# Installs each built program's desktop entry and icon into the user's
# applications folder (XDG_DATA_HOME, ~/.local/share by default), so that the
# desktop's menu starts them.
#   install-desktop.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/icons/hicolor/scalable/apps"
for program in trevolunde qoz-plorandis; do
  entry="$build/shell/$program.desktop"
  if [ ! -x "$build/shell/$program" ] || [ ! -f "$entry" ]; then
    echo "install-desktop: $program is not built: no menu entry" >&2
    continue
  fi
  install -m 644 "$entry" "$data/applications/$program.desktop"
  install -m 644 "$root/resources/desktop/$program.svg" "$data/icons/hicolor/scalable/apps/$program.svg"
done
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$data/applications" || true
fi
