#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (seconds per target, default 30) on a copy of its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTV_FUZZ=ON -DTV_WITH_GUI=OFF -DTV_WITH_GL=OFF -DTV_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined" >/dev/null
list="$build/fuzzers.txt"
names=$(cut -d'|' -f1 "$list" | grep -v '^$' || true)
[ -n "$names" ] || { echo "no fuzz targets"; exit 0; }
cmake --build "$build" --parallel "$(nproc)" --target $names
while IFS='|' read -r name corpus; do
  [ -n "$name" ] || continue
  exe=$(find "$build" -type f -name "$name" -perm -u+x | head -1)
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 "$work" 2>&1 | tail -3
  rm -rf "$work"
done < "$list"
