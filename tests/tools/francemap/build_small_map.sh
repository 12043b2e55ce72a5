#!/bin/sh
# Builds the small demo map once for a test run: every test runs in a process
# of its own, and each would otherwise build it again. Builds nothing without
# ../shared/data, so that the tests say why they skip.
# $TV_FRANCEMAP names another build of the same program to use instead: the
# test command gives the plain build's, which makes the map several times
# faster than the one under the sanitizers.
# Usage: build_small_map.sh <francemap program> <map folder>
set -eu
tool=${TV_FRANCEMAP:-$1}
out=$2
shared=${TV_SHARED_DATA:-${TV_SOURCE_DIR:?}/../shared/data}
if [ -n "${TV_DATA_CACHE:-}" ]; then cache=$TV_DATA_CACHE
elif [ -n "${XDG_CACHE_HOME:-}" ]; then cache=$XDG_CACHE_HOME/trevolunde
else cache=${HOME:-}/.cache/trevolunde
fi
rm -rf "$out" "$out.tmp"
if [ ! -d "$shared" ]; then
  echo "no shared data ($shared): the tests of the small map skip"
  exit 0
fi
"$tool" "$out.tmp" --shared "$shared" --cache "$cache" --small
mv "$out.tmp" "$out"
