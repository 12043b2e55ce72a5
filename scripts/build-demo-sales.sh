#!/usr/bin/env bash
# Writes the demo sales folder of both editions into the program folder
# (default: build/shell, where the programs are built), under
# Exemples/Demo/<product key>, from the real Paris addresses of the shared
# data. The company, client and salesperson names are examples.
# Usage: scripts/build-demo-sales.sh [program folder] [--clients N] [--sales N per client]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/shell"
clients=60
sales=5
while [ $# -gt 0 ]; do
  case "$1" in
    --clients) clients="${2:?--clients needs a number}"; shift ;;
    --sales) sales="${2:?--sales needs a number}"; shift ;;
    *) out="$1" ;;
  esac
  shift
done
ban="$root/../shared/data/addresses/ban-75-paris.csv.gz"
if [ ! -f "$ban" ]; then
  echo "Adresses réelles absentes ($ban) : pas de dossier commercial de démonstration." >&2
  exit 0
fi
tool="$root/build/tools/salesfolder/salesfoldertool"
[ -x "$tool" ] || bash "$root/scripts/build.sh" "$root/build" >/dev/null
for key in Trevolunde QOZ-PLORANDIS; do
  "$tool" demo "$ban" "$out" --key "$key" --clients "$clients" --sales "$sales"
done
