#!/usr/bin/env bash
# Runs every benchmark program that the release build made (bench/*.cpp become bin/bench_*),
# then every shell benchmark under bench/.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
for b in "$bin"/bench_*; do
  echo "== $(basename "$b")"
  # The Qt benchmarks need no display.
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.2 ${BENCH_ARGS:-}
done
for s in "$root"/bench/*.sh; do
  echo "== $(basename "$s")"
  bash "$s" "$bin"
done
