#!/bin/sh
# Runs a GUI test program on an X display of its own for as long as it runs:
# the first display of $TV_TEST_DISPLAYS (set by scripts/test.sh, which starts
# one X server per core) that no other test holds, else $DISPLAY alone. A
# display is held by a lock on it, so tests never share one: no window of
# another test covers a screen capture or lies under the real pointer.
# Each test also gets its own settings and data folders.
# Usage: on_free_display.sh <program> [arguments...]
set -u
displays=${TV_TEST_DISPLAYS:-${DISPLAY:-}}
if [ -z "$displays" ]; then
  exec "$@"
fi
locks=${TMPDIR:-/tmp}/tv-test-displays
mkdir -p "$locks" 2>/dev/null
while :; do
  for d in $displays; do
    exec 9>"$locks/display${d#*:}.lock"
    if flock -n 9; then
      home=$(mktemp -d)
      DISPLAY=$d XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$@" 9>&-
      status=$?
      rm -rf "$home"
      exit $status
    fi
    exec 9>&-
  done
  sleep 0.2
done
