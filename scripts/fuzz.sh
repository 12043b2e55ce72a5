#!/usr/bin/env bash
# Runs each libFuzzer target of build-check/ (built when missing) for a
# bounded time (seconds per target, default 30) on a copy of its seed corpus,
# as many targets side by side as there are cores. A target that finds a crash
# fails the run; what it found is kept in build-check/fuzz-artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-check"
bash "$root/scripts/build-check.sh" >/dev/null
list="$build/fuzzers.txt"
grep -q . "$list" || { echo "no fuzz targets"; exit 0; }
mkdir -p "$build/fuzz-artifacts"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

fuzz_one() {
  local name=$1 corpus=$2 exe work status=0
  exe=$(find "$build" -type f -name "$name" -perm -u+x | head -1)
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$build/fuzz-artifacts/$name-" \
    "$work" >"$logs/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  echo "fuzzing $name for ${seconds}s: $(grep -E '^(Done|#[0-9]+ +DONE)' "$logs/$name.log" | tail -1)"
  if [ "$status" -ne 0 ]; then
    tail -40 "$logs/$name.log"
    return 1
  fi
}

pids=()
failed=0
while IFS='|' read -r name corpus; do
  [ -n "$name" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "${TV_JOBS:-$(nproc)}" ]; do wait -n || failed=1; done
  fuzz_one "$name" "$corpus" &
done < "$list"
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
exit $failed
