# Sourced by the CI and test scripts: `stage NAME command...` runs the command
# between two log lines, the second with the time it took and the disk space
# left ("== tests (12 min 5 s, 40G free)").
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  local took=$((SECONDS - start)) free
  free=$(df -h --output=avail . 2>/dev/null | tail -1 | tr -d ' ')
  if [ "$took" -ge 60 ]; then
    echo "== $name ($((took / 60)) min $((took % 60)) s, $free free)"
  else
    echo "== $name ($took s, $free free)"
  fi
}
