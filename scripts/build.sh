#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1;
# further arguments go to cmake). The compiler is clang (CC and CXX name
# another). TV_DEBUG_INFO=0 leaves out the debug information, which CI never
# reads: it compiles faster. TV_JOBS sets how many compile jobs run at once
# (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
export CC=${CC:-clang-14} CXX=${CXX:-clang++-14}
flags=()
if [ "${TV_DEBUG_INFO:-1}" = 0 ]; then
  flags+=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_UNITY_BUILD=ON "${flags[@]}" "$@" >/dev/null
cmake --build "$build" --parallel "${TV_JOBS:-$(nproc)}"
