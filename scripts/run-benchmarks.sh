#!/usr/bin/env bash
# Runs every benchmark program that the release build made (bench/*.cpp become bin/bench_*),
# then every shell benchmark under bench/.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
for b in "$bin"/bench_*; do
  echo "== $(basename "$b")"
  # The recording benchmarks record from a private sound server; the Qt ones need no display.
  server=()
  case "$(basename "$b")" in
    bench_capture_engine_bench | bench_audio_check_bench) server=("$root/tests/support/services/sound-server.sh") ;;
  esac
  QT_QPA_PLATFORM=offscreen "${server[@]}" "$b" --benchmark_min_time=0.2 ${BENCH_ARGS:-}
done
for s in "$root"/bench/*.sh; do
  echo "== $(basename "$s")"
  bash "$s" "$bin"
done
