#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test once:
# - in build/ (clang), the programs, the benchmarks and the GUI tests, which
#   run on the demo map (built once), each on an X server of its own, as many
#   side by side as there are cores;
# - in build-check/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer),
#   the tests that need no display and the replay of the fuzz corpora.
# CI sets TV_DEBUG_INFO=0: no debug information in build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/stage.sh"
jobs=${TV_JOBS:-$(nproc)}

gui_tests() {
  cd "$root/build"
  bash "$root/scripts/test-displays.sh" "$jobs" \
    ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 600
}

demo_map() {
  bash "$root/scripts/build-demo-map.sh" >/dev/null
}

# The leak check does not follow __tls_get_addr: with clang 14's runtime and
# Debian's glibc its tracer can read a dynamic TLS entry that Mesa's threads
# left half torn down, and crash after every test has passed. Static TLS,
# stacks and the heap are still searched, so no leak goes unseen.
check_tests() {
  cd "$root/build-check"
  TV_FRANCEMAP="$root/build/tools/francemap/cli/francemap" ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 900
}

stage packages bash "$root/scripts/install-deps.sh"
stage build bash "$root/scripts/build.sh" "$root/build" -DTV_UNIT_TESTS=OFF
stage "demo map" demo_map
stage "GUI tests" gui_tests
stage "build under the sanitizers" bash "$root/scripts/build-check.sh"
stage "tests under the sanitizers" check_tests
