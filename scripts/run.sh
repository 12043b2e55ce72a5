#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (Trevolunde, or
# the directory edition with --qoz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
program=trevolunde
if [ "${1:-}" = "--qoz" ]; then program=qoz-plorandis; shift; fi
exe="$root/build/shell/$program"
if [ ! -x "$exe" ]; then
  echo "Build finished. The program window ($program) is not part of the build yet."
  exit 0
fi
exec "$exe" "$@"
