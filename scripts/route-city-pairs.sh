#!/usr/bin/env bash
# Routes between twenty pairs of French city centres on a map folder, in the
# fastest and the shortest mode, through the route command: one line per
# route (kilometres, time, or the error), and a non-zero exit when any route
# failed. With a second route command (another build), each road book is
# compared with that command's, byte for byte, and a difference counts as a
# failure: a change meant to leave every route as it was is checked so.
# Usage: scripts/route-city-pairs.sh [map folder] [other route command]   (default: build/demo-map)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
map="${1:-$root/build/demo-map}"
route="$root/build/tools/route/cli/route"
baseline="${2:-}"
if [ ! -x "$route" ]; then
  echo "Commande route absente ($route) : construire le projet d'abord." >&2
  exit 2
fi
declare -A at=(
  [Paris]=2.3522,48.8566 [Marseille]=5.3698,43.2965 [Lyon]=4.8357,45.7640 [Toulouse]=1.4442,43.6047
  [Nice]=7.2620,43.7102 [Nantes]=-1.5536,47.2184 [Strasbourg]=7.7521,48.5734 [Montpellier]=3.8767,43.6108
  [Bordeaux]=-0.5792,44.8378 [Lille]=3.0573,50.6292 [Rennes]=-1.6778,48.1173 [Reims]=4.0317,49.2583
  [Brest]=-4.4861,48.3904 [Perpignan]=2.8948,42.6887 [Metz]=6.1757,49.1193 [Clermont-Ferrand]=3.0870,45.7772
  [Dijon]=5.0415,47.3220 [Grenoble]=5.7245,45.1885 [Caen]=-0.3707,49.1829 [Limoges]=1.2611,45.8336
  [Bayonne]=-1.4748,43.4929 [Tours]=0.6848,47.3941 [Rouen]=1.0993,49.4432 [Besancon]=6.0241,47.2378)
pairs=(Perpignan:Metz Montpellier:Clermont-Ferrand Marseille:Paris Lille:Nice Brest:Strasbourg Bordeaux:Lyon
  Nantes:Toulouse Rennes:Grenoble Caen:Dijon Rouen:Bayonne Tours:Besancon Limoges:Reims Paris:Brest
  Lyon:Toulouse Marseille:Bordeaux Strasbourg:Lyon Lille:Rennes Nice:Grenoble Metz:Dijon Montpellier:Nantes)
failed=0
for pair in "${pairs[@]}"; do
  from=${pair%%:*} to=${pair##*:}
  for mode in rapide court; do
    out=$("$route" "$map" "${at[$from]}" "${at[$to]}" --mode "$mode" 2>/tmp/route-city-pairs.$$)
    total=$(printf '%s\n' "$out" | grep '^Total' || true)
    if [ -n "$baseline" ] && [ "$out" != "$("$baseline" "$map" "${at[$from]}" "${at[$to]}" --mode "$mode" 2>/dev/null)" ]; then
      failed=$((failed + 1))
      printf '%-18s -> %-18s %-6s ÉCART avec %s\n' "$from" "$to" "$mode" "$baseline"
    elif [ -n "$total" ]; then
      printf '%-18s -> %-18s %-6s %s\n' "$from" "$to" "$mode" "$total"
    else
      failed=$((failed + 1))
      printf '%-18s -> %-18s %-6s ÉCHEC : %s\n' "$from" "$to" "$mode" "$(tail -1 /tmp/route-city-pairs.$$)"
    fi
  done
done
rm -f /tmp/route-city-pairs.$$
echo "$(( ${#pairs[@]} * 2 - failed )) itinéraires trouvés, $failed en échec"
[ "$failed" -eq 0 ]
