#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build"
xvfb-run -a -s '-screen 0 1280x1024x24' \
  ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600
