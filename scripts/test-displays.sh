#!/usr/bin/env bash
# Runs a command with N X servers (Xvfb, 1280x1024, 24 bits) for the GUI tests:
# their displays go to the command as TV_TEST_DISPLAYS, the first also as
# DISPLAY; the servers end with the command.
# Usage: scripts/test-displays.sh N command [arguments...]
set -euo pipefail
count=$1
shift
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
displays=""
for i in $(seq 1 "$count"); do
  # -displayfd: the server picks a free display number and writes it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/d$i" 2>"$work/log$i" &
  pids+=($!)
done
for i in $(seq 1 "$count"); do
  for _ in $(seq 1 200); do [ -s "$work/d$i" ] && break; sleep 0.05; done
  [ -s "$work/d$i" ] || { echo "Xvfb did not start:"; cat "$work/log$i"; exit 1; }
  displays="$displays :$(head -1 "$work/d$i")"
done
export TV_TEST_DISPLAYS="${displays# }"
export DISPLAY="${TV_TEST_DISPLAYS%% *}"
"$@"
