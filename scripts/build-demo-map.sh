#!/usr/bin/env bash
# Builds the demo map folder of France from open data, once: a second run
# with the same builder and sources only prints where the folder is.
# Usage: scripts/build-demo-map.sh [map folder] [--small]
# Default folder: build/demo-map. Sources: ../shared/data when present, and
# the registry cache of scripts/fetch-demo-data.sh (fetched when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/demo-map"
small=""
for a in "$@"; do
  case "$a" in
    --small) small="--small" ;;
    *) out="$a" ;;
  esac
done
cache="${TV_DATA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trevolunde}"
shared="$root/../shared/data"
[ -d "$shared" ] || shared=""

tool="$root/build/tools/francemap/cli/francemap"
if [ ! -x "$tool" ]; then
  bash "$root/scripts/build.sh" "$root/build" >/dev/null
fi
bash "$root/scripts/fetch-demo-data.sh" "$cache" >/dev/null || echo "Sources du registre incomplètes." >&2

# The stamp names the builder and its sources: the same stamp, no rebuild.
stamp="$(sha256sum "$tool" | cut -c1-16) $small shared=${shared:+yes} $(ls "$cache/npm" "$cache/debian" 2>/dev/null | tr '\n' ' ')"
if [ -f "$out/.stamp" ] && [ "$(cat "$out/.stamp")" = "$stamp" ]; then
  echo "$out"
  exit 0
fi
rm -rf "$out.tmp"
start=$(date +%s)
"$tool" "$out.tmp" ${shared:+--shared "$shared"} --cache "$cache" $small >&2
rm -rf "$out"
mv "$out.tmp" "$out"
echo "$stamp" > "$out/.stamp"
echo "Carte de démonstration : $(du -sh "$out" | cut -f1) en $(( $(date +%s) - start )) s" >&2
echo "$out"
