#!/bin/sh
# Runs a test program inside a private D-Bus session with its own unlocked
# gnome-keyring (a Secret Service), in a temporary home; skipped (exit 0,
# with a message) when dbus-run-session or gnome-keyring-daemon is missing.
set -eu
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "SKIPPED: dbus-run-session or gnome-keyring-daemon missing (scripts/install-deps.sh)"
  exit 0
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
export TV_KEYRING_SESSION=1
exec dbus-run-session -- sh -c 'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
