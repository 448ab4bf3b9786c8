#!/usr/bin/env python3
"""Holds Money's sums, differences, products and comparisons against exact arithmetic.

    scripts/check_money_exactness.py [--pairs N] [--seed S] [--cases PATH] [--jobs J]

Runs kindling-money-cases (build/kindling-money-cases by default) for N random pairs (a million
by default) spread over magnitudes 1e0 to 1e300. Each result must be within 1e-12 of the exact
value, relatively, or no further from it than the old per-step loop's result; each comparison
must be the exact one. Prints the worst relative error per operation; exits 1 on any failure.
"""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from fractions import Fraction

TOLERANCE = Fraction(1, 10**12)


def exact(text):
    """The amount a "0x1.8p+1:5" pair stands for, as a Fraction (None when not finite)."""
    mantissa, step = text.split(":")
    value = float.fromhex(mantissa)
    if value != value or value in (float("inf"), float("-inf")):
        return None
    return Fraction(value) * 1000 ** max(int(step), 0)


def check(line):
    """The failures on one line, and each operation's relative error."""
    fields = line.split()
    a, b = exact(fields[0]), exact(fields[1])
    failures = []
    errors = {}
    for name, position, value in (("sum", 2, a + b), ("difference", 4, a - b), ("product", 6, a * b)):
        ours, loops = exact(fields[position]), exact(fields[position + 1])
        if ours is None:
            # Negative amounts are full values, so past the double's range they are infinite,
            # as the loop's were.
            if not (loops is None and value < 0):
                failures.append(f"{name} not finite: {line}")
            continue
        error = abs(ours - value)
        relative = error / abs(value) if value else (0 if error == 0 else 1)
        errors[name] = relative
        if relative > TOLERANCE and loops is not None and error > abs(loops - value):
            failures.append(f"{name} off by {float(relative):.3g} (the loop {float(abs(loops - value) / abs(value)):.3g}): {line}")
    greater, greater_or_equal = fields[8] == "1", fields[9] == "1"
    if greater != (a > b) or greater_or_equal != (a >= b):
        failures.append(f"comparison wrong: {line}")
    return failures, errors


def check_lines(lines):
    failures = []
    worst = {}
    for line in lines:
        found, errors = check(line)
        failures += found
        for name, relative in errors.items():
            worst[name] = max(worst.get(name, 0), relative)
    return failures, worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pairs", type=int, default=1_000_000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cases", default=os.path.join(os.path.dirname(__file__), "..", "build", "kindling-money-cases"))
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    args = parser.parse_args()
    output = subprocess.run([args.cases, str(args.pairs), str(args.seed)], check=True, capture_output=True, text=True).stdout
    lines = output.splitlines()
    if len(lines) != args.pairs:
        print(f"expected {args.pairs} lines, got {len(lines)}", file=sys.stderr)
        return 1
    chunk = max(1, len(lines) // (args.jobs * 4))
    parts = [lines[i:i + chunk] for i in range(0, len(lines), chunk)]
    failures = []
    worst = {}
    if args.jobs > 1 and len(parts) > 1:
        with ProcessPoolExecutor(args.jobs) as pool:
            results = list(pool.map(check_lines, parts))
    else:
        results = [check_lines(part) for part in parts]
    for found, part_worst in results:
        failures += found
        for name, relative in part_worst.items():
            worst[name] = max(worst.get(name, 0), relative)
    for failure in failures[:20]:
        print(failure)
    summary = ", ".join(f"{name} {float(relative):.3g}" for name, relative in sorted(worst.items()))
    print(f"{args.pairs} pairs (seed {args.seed}): {len(failures)} failures; worst relative error: {summary}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
