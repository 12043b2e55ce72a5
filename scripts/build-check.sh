#!/usr/bin/env bash
# Builds build-check/: every library with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage (clang), the tests that
# need no display, and the fuzz targets. One tree serves the tests under the
# sanitizers (scripts/test.sh) and the fuzzing (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Line tables are all a sanitizer report needs to name its source lines; -O1,
# the sanitizers' usual level, compiles a fifth faster than -O2.
flags="-O1 -gline-tables-only -DNDEBUG"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-check" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DTV_UNITY_BUILD=ON -DTV_SANITIZE=ON -DTV_FUZZ=ON -DTV_WITH_GUI=OFF -DTV_BENCH=OFF >/dev/null
cmake --build "$root/build-check" --parallel "${TV_JOBS:-$(nproc)}"
