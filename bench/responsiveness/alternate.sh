#!/usr/bin/env bash
# The responsiveness benches of two builds taken in turn, as the user waits:
# each round runs the cases with one build, then the other, the build that
# goes first changing from round to round, after a warm-up of both (their
# programs, the demo map and the address files read once each). Every
# measurement is appended to a samples file of its build, and summary.py
# gives per case the longest unanswered ping (median, worst) and the time
# to the finished frame (median), beside the other build's.
#
#   alternate.sh REF_BUILD NEW_BUILD OUT [ROUNDS [FIRST]]
#
# REF_BUILD and NEW_BUILD are build trees with bench/responsiveness built
# from the same bench sources (the reference: its own product sources with
# this bench folder checked out over them) and a demo map each (cp -al).
# $TV_BENCH_LOADED="A,B" runs them pinned to two cores beside a busy loop on
# each; unset, on the machine as it is (the load average is written beside
# every run). $TV_BENCH_CASES picks the groups (default "command folder
# scale pan parts"); $TV_BENCH_TIMEOUT ends a run after that many seconds
# (default 900; the samples taken so far stay). ROUNDS defaults to 2;
# FIRST, the number of the first round (default 1: odd rounds begin with
# the reference), goes on from an earlier run into the same OUT.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
displays=$here/../../scripts/test-displays.sh # an Xvfb of its own for each run
ref=$(cd "$1" && pwd) new=$(cd "$2" && pwd) out=$3 rounds=${4:-2} first=${5:-1}
mkdir -p "$out"
mode=${TV_BENCH_LOADED:+loaded-$TV_BENCH_LOADED}
mode=${mode:-quiet}

declare -A bench filter
bench[command]=CommandAnswers_bench
filter[command]='BM_Reperage|BM_Copy'
bench[folder]=WindowAnswers_bench
filter[folder]='BM_CloseSalesFolder'
bench[scale]=WindowAnswers_bench
filter[scale]='BM_ChooseScale'
bench[pan]=WindowAnswers_bench
filter[pan]='BM_PanWithAndWithoutMarkers|BM_WheelWithAndWithoutMarkers'
bench[parts]=WindowAnswers_bench
filter[parts]='BM_FrameParts'

run() { # side build group tag
  local side=$1 build=$2 group=$3 tag=$4
  echo "$(date -u +%T) $tag $side $group load: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/runs.txt"
  TV_BENCH_SAMPLES=$out/$mode-$side.tsv "$displays" 1 timeout "${TV_BENCH_TIMEOUT:-900}" "$build/bench/responsiveness/${bench[$group]}" \
    --benchmark_filter="${filter[$group]}" --benchmark_out="$out/$mode-$side-$group-$tag.json" \
    --benchmark_out_format=json >"$out/$mode-$side-$group-$tag.log" 2>&1 || echo "  failed: see $out/$mode-$side-$group-$tag.log"
}

for side in ref new; do
  build=$ref
  [ $side = new ] && build=$new
  TV_BENCH_SAMPLES= "$displays" 1 "$build/bench/responsiveness/WindowAnswers_bench" --benchmark_filter='BM_LoadContactBase/10000/1' \
    >"$out/$mode-$side-warmup.log" 2>&1 || true
done
for ((round = first; round < first + rounds; ++round)); do
  for group in ${TV_BENCH_CASES:-command folder scale pan parts}; do
    order="ref new"
    [ $((round % 2)) = 0 ] && order="new ref"
    for side in $order; do
      build=$ref
      [ $side = new ] && build=$new
      run $side "$build" $group "r$round"
    done
  done
done
echo "$(date -u +%T) done load: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/runs.txt"
python3 "$here/summary.py" "$out/$mode-ref.tsv" "$out/$mode-new.tsv" | tee "$out/$mode-summary.md"
