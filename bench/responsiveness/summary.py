#!/usr/bin/env python3
"""The samples of two builds' runs (alternate.sh) side by side: per case,
the longest unanswered ping (median and worst of the measurements), the
time (median: to the finished frame, the command answered), the longest turn
of the program's loop (worst), and n; then, for the cases measured with
markers and without, the ratio of their median times; then the lengths of
the frame's parts and steps (samples without a ping: median, worst, n).

    summary.py REF.tsv NEW.tsv
"""
import statistics
import sys
from collections import defaultdict


def read(path):
    cases = defaultdict(list)
    try:
        with open(path) as f:
            for line in f:
                fields = line.split("\t")
                if len(fields) >= 4:
                    cases[fields[0]].append(tuple(float(x) for x in fields[1:4]))
    except FileNotFoundError:
        pass
    return cases


def ms(x):
    return f"{x * 1000:.0f}"


def cell(samples):
    if not samples:
        return "–"
    seconds = [s[0] for s in samples]
    longest = [s[1] for s in samples]
    turn = [s[2] for s in samples]
    return (f"{ms(statistics.median(longest))} / {ms(max(longest))} | {ms(statistics.median(seconds))}"
            f" | {ms(max(turn))} | {len(samples)}")


def lengths(samples):
    if not samples:
        return "–"
    seconds = [s[0] for s in samples]
    return f"{ms(statistics.median(seconds))} / {ms(max(seconds))} | {len(samples)}"


def main(ref_path, new_path):
    ref, new = read(ref_path), read(new_path)
    # The parts' and steps' lengths carry no ping.
    parts = {c for side in (ref, new) for c, v in side.items() if all(s[1] == 0 and s[2] == 0 for s in v)}
    ref_parts = {c: ref.pop(c) for c in parts if c in ref}
    new_parts = {c: new.pop(c) for c in parts if c in new}
    print("| case | ref: ping median / worst ms | ref: time ms | ref: longest turn ms | n"
          " | new: ping median / worst ms | new: time ms | new: longest turn ms | n |")
    print("|---|---|---|---|---|---|---|---|---|")
    for case in sorted(set(ref) | set(new)):
        print(f"| {case} | {cell(ref.get(case))} | {cell(new.get(case))} |")
    print()
    print("| case | ref: with / without | new: with / without |")
    print("|---|---|---|")
    for case in sorted(set(ref) | set(new)):
        if not case.endswith("_with"):
            continue
        other = case[: -len("_with")] + "_without"
        ratios = []
        for side in (ref, new):
            w, wo = side.get(case), side.get(other)
            ratios.append(f"{statistics.median(s[0] for s in w) / statistics.median(s[0] for s in wo):.2f}"
                          if w and wo else "–")
        print(f"| {case[: -len('_with')]} | {ratios[0]} | {ratios[1]} |")
    if parts:
        print()
        print("| part or step | ref: median / worst ms | n | new: median / worst ms | n |")
        print("|---|---|---|---|---|")
        for case in sorted(parts):
            print(f"| {case} | {lengths(ref_parts.get(case))} | {lengths(new_parts.get(case))} |")


if __name__ == "__main__":
    main(*sys.argv[1:3])
