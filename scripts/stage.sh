# Sourced by the CI and test scripts: `stage NAME command...` runs the command
# between two log lines, the second with the time it took ("== tests (12 min)").
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  local took=$((SECONDS - start))
  if [ "$took" -ge 60 ]; then
    echo "== $name ($((took / 60)) min $((took % 60)) s)"
  else
    echo "== $name ($took s)"
  fi
}
