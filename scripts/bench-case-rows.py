#!/usr/bin/env python3
"""Rows of make bench's table for a Google Benchmark program that states no target: each case's
time per iteration (the median of its repetitions when it has them), reported without a verdict.
A case that stopped with an error is a failed row, and makes this exit 1.

Usage: bench-case-rows.py PROGRAM CASES.json  (the program's --benchmark_out), rows to stdout."""
import json
import sys


def figure(value, unit):
    unit = {"us": "µs"}.get(unit, unit)
    text = f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}"
    return f"{text} {unit}"


def main():
    program, path = sys.argv[1:3]
    with open(path, encoding="utf-8") as file:
        cases = json.load(file).get("benchmarks", [])
    # With repetitions, the median aggregate stands for the case; otherwise its one run does.
    medians = {case["run_name"] for case in cases if case.get("aggregate_name") == "median"}
    failed = False
    for case in cases:
        name = case.get("run_name", case["name"])
        if case.get("run_type") == "aggregate" and case.get("aggregate_name") != "median":
            continue
        if case.get("run_type") != "aggregate" and name in medians:
            continue
        measure = f"{program}: {name}"
        if case.get("error_occurred"):
            print(f"{measure}\tdid not run: {case.get('error_message', '')}\t\t\t\tfailed")
            failed = True
            continue
        print(f"{measure}\t{figure(case['real_time'], case['time_unit'])} per iteration\t\t\tnone\treported")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
