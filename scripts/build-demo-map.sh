#!/usr/bin/env bash
# Builds the demo map folder of France from open data, once: a second run
# with the same builder and sources only prints where the folder is.
# Usage: scripts/build-demo-map.sh [map folder] [--small] [--holdout FILE]
# --holdout keeps a stable fifth of the address points out of the house
# numbers and writes them to FILE (street;postcode;town;country;lon;lat).
# Default folder: build/demo-map. Sources: ../shared/data when present, and
# the registry cache of scripts/fetch-demo-data.sh (fetched when missing).
# TV_FRANCEMAP names another build of the builder, TV_SHARED_DATA another
# shared data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/demo-map"
small=""
holdout=""
while [ $# -gt 0 ]; do
  case "$1" in
    --small) small="--small" ;;
    --holdout) holdout="$(realpath -m "${2:?--holdout needs a file}")"; shift ;;
    *) out="$1" ;;
  esac
  shift
done
cache="${TV_DATA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trevolunde}"
shared="${TV_SHARED_DATA:-$root/../shared/data}"
[ -d "$shared" ] || shared=""

tool="${TV_FRANCEMAP:-$root/build/tools/francemap/cli/francemap}"
if [ ! -x "$tool" ]; then
  bash "$root/scripts/build.sh" "$root/build" >/dev/null
fi
bash "$root/scripts/fetch-demo-data.sh" "$cache" >/dev/null || echo "Sources du registre incomplètes." >&2

# The stamp names the builder and its sources: the same stamp, no rebuild.
# The shared data stand by each file's path, size and time (a repaired file
# is a new source); the registry's by their pinned versions.
shared_files=""
if [ -n "$shared" ]; then
  shared_files=$(find -L "$shared" -type f -printf '%P %s %T@\n' | LC_ALL=C sort | sha256sum | cut -c1-16)
fi
stamp="$(sha256sum "$tool" | cut -c1-16) $small holdout=$holdout shared=${shared_files:-no} $(ls "$cache/npm" "$cache/debian" 2>/dev/null | tr '\n' ' ')"
if [ -f "$out/.stamp" ] && [ "$(cat "$out/.stamp")" = "$stamp" ] && { [ -z "$holdout" ] || [ -f "$holdout" ]; }; then
  echo "$out"
  exit 0
fi
rm -rf "$out.tmp"
start=$(date +%s)
"$tool" "$out.tmp" ${shared:+--shared "$shared"} --cache "$cache" $small ${holdout:+--address-holdout "$holdout"} >&2
rm -rf "$out"
mv "$out.tmp" "$out"
echo "$stamp" > "$out/.stamp"
echo "Carte de démonstration : $(du -sh "$out" | cut -f1) en $(( $(date +%s) - start )) s" >&2
echo "$out"
