#!/usr/bin/env bash
# Geocoding quality on the real demo map, through the geocode command:
#  1. builds the demo map into a temporary folder, keeping a stable 20 % of
#     the real address points out of the house-number ranges (--address-holdout);
#  2. geocodes those held-out addresses (all of them, on pedestrian and other
#     streets too) and measures the levels reached and the distance to the true
#     point, over all of them and over those whose street the 2021 streets hold;
#     The City of Paris points of the same held-out addresses, with their
#     abbreviated labels ("30 AV DE L'OPERA"), are geocoded too;
#  3. geocodes every metropolitan row of the official post code list (post
#     code + the post office's spelling, its ST/SAINT and CEDEX forms) and
#     counts the right communes, the "several towns" answers and the wrong ones.
# Usage: scripts/geocode-quality.sh [work folder]   (kept when given)
# Needs ../shared/data (the address points and the Paris streets) and the
# registry cache of scripts/fetch-demo-data.sh; python3 for the statistics.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache="${TV_DATA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trevolunde}"
shared="$root/../shared/data"
if [ $# -ge 1 ]; then
  work="$1"; mkdir -p "$work"
else
  work=$(mktemp -d /tmp/geocode-quality.XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
if [ ! -d "$shared/addresses" ]; then
  echo "Données partagées absentes ($shared) : mesure de qualité impossible." >&2
  exit 1
fi
build="$root/build"
bash "$root/scripts/build.sh" "$build" >/dev/null
bash "$root/scripts/fetch-demo-data.sh" "$cache" >/dev/null || echo "Sources du registre incomplètes." >&2
francemap="$build/tools/francemap/cli/francemap"
geocode="$build/tools/geocode/cli/geocode"
stats="python3 $root/scripts/geocode_quality.py"

echo "Carte de démonstration avec adresses tenues à l'écart : $work/map" >&2
holdout=""
if "$francemap" "$work/map" --shared "$shared" --cache "$cache" --address-holdout "$work/holdout.csv" >"$work/francemap.log" 2>&1; then
  holdout="$work/holdout.csv"
else
  echo "francemap refuse --address-holdout ou a échoué (voir $work/francemap.log) : carte sans mise à l'écart, partie rues omise." >&2
  "$francemap" "$work/map" --shared "$shared" --cache "$cache" >"$work/francemap.log" 2>&1
fi

args=()
if [ -n "$holdout" ]; then
  echo "Géocodage de $(($(wc -l <"$holdout") - 1)) adresses tenues à l'écart" >&2
  "$geocode" "$work/map" "$holdout" "$work/holdout-geocoded.csv"
  args+=(--holdout "$work/holdout-geocoded.csv" --streets "$shared/roads/paris-2021/paris-petite-couronne-streets.geojsonl.gz")
  if [ -f "$shared/addresses/paris-1-2/adresse_paris.csv" ]; then
    $stats paris12-input "$shared/addresses/paris-1-2/adresse_paris.csv" "$holdout" "$work/abbreviated.csv"
    "$geocode" "$work/map" "$work/abbreviated.csv" "$work/abbreviated-geocoded.csv"
    args+=(--abbreviated "$work/abbreviated-geocoded.csv")
  fi
fi

$stats towns-input "$cache/npm/codes-postaux@4.1.2/codes-postaux.json" \
  "$cache/npm/@etalab__decoupage-administratif@6.0.0/data/communes.json" "$work/towns.csv"
echo "Géocodage de $(($(wc -l <"$work/towns.csv") - 1)) communes par code postal et nom" >&2
"$geocode" "$work/map" "$work/towns.csv" "$work/towns-geocoded.csv"
args+=(--towns "$work/towns-geocoded.csv" --communes "$cache/npm/@etalab__decoupage-administratif@6.0.0/data/communes.json"
  --codes "$cache/npm/codes-postaux@4.1.2/codes-postaux.json")

$stats report "${args[@]}"
