#!/usr/bin/env bash
# Runs every benchmark program that the release build made (bench/*.cpp become bin/bench_*),
# then every shell benchmark under bench/, and prints one table of their figures against their
# targets (measure, Nolt, reference, ratio, target, met or missed), also written as
# build/bench/summary.md. A missed target is shown, never a failure; a benchmark program that
# fails, or a benchmark that could not measure, is a row of its own and makes the run exit 1
# after the table. A program whose cases have no target gives each case's time as a row of its
# own, reported without a verdict.
# BENCH_CPUS (for example "0,1") pins every benchmark to those cores; BENCH_ARGS goes to each
# Google Benchmark program.
set -euo pipefail
bin="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/bench"
mkdir -p "$out"
rows="$out/rows.tsv"
: >"$rows"
export NOLT_BENCH_SUMMARY="$rows"
pin=()
[ -z "${BENCH_CPUS:-}" ] || pin=(taskset -c "$BENCH_CPUS")
loads=()
failed=0

# Runs one benchmark; a failure becomes a row. JSON names the file where a Google Benchmark
# program writes its cases, or is empty for a script.
run() {
  local name="$1" json="$2"
  shift 2
  echo "== $name"
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  local status=0 before
  before="$(wc -l <"$rows")"
  "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    printf '%s\tdid not run (exit %s)\t\t\t\tfailed\n' "$name" "$status" >>"$rows"
    failed=1
  elif [ "$(wc -l <"$rows")" -eq "$before" ]; then
    if [ -n "$json" ] && [ -s "$json" ]; then
      python3 "$root/scripts/bench-case-rows.py" "$name" "$json" >>"$rows" || failed=1
    else
      # A benchmark that states its figures only in its own output.
      printf '%s\tsee its output above\t\t\t\tnot rated\n' "$name" >>"$rows"
    fi
  fi
}

shopt -s nullglob
for b in "$bin"/bench_*; do
  # The recording and playing benchmarks use a private sound server, the desktop ones talk over a
  # private session bus (with a notification service for the nudges); the Qt ones need no display.
  server=()
  services="$root/tests/support/services"
  case "$(basename "$b")" in
    bench_capture_engine_bench | bench_audio_check_bench | bench_qt_saved_audio_bench) server=("$services/sound-server.sh") ;;
    bench_qt_nudge_notify_bench)
      server=("$services/dbusmock-session.sh" org.freedesktop.Notifications notification_daemon '{"capabilities": "body actions"}')
      ;;
    bench_qt_system_search_bench | bench_qt_assistant_intents_bench) server=("$services/dbusmock-session.sh" none none '{}') ;;
  esac
  json="$out/$(basename "$b").json"
  rm -f "$json"
  run "$(basename "$b")" "$json" env QT_QPA_PLATFORM=offscreen "${server[@]}" "${pin[@]}" "$b" --benchmark_min_time=0.2 \
    --benchmark_out="$json" --benchmark_out_format=json ${BENCH_ARGS:-}
done
for s in "$root"/bench/*.sh; do
  run "$(basename "$s")" "" "${pin[@]}" bash "$s" "$bin"
done

python3 - "$rows" "$out/summary.md" "${BENCH_CPUS:-any}" "${loads[*]}" <<'EOF' || failed=1
import sys
rows_path, summary_path, cpus, loads = sys.argv[1:5]
head = ["Measure", "Nolt", "Reference", "Ratio", "Target", "Verdict"]
rows = [(line.rstrip("\n").split("\t") + [""] * len(head))[: len(head)]
        for line in open(rows_path, encoding="utf-8") if line.strip()]
loads = [float(x) for x in loads.split()] or [0.0]
lines = [
    f"Benchmarks on cores {cpus}; 1-minute load average {min(loads):.1f} to {max(loads):.1f} "
    "while they ran (figures from a busy machine are not a quiet machine's).",
    "",
    "| " + " | ".join(head) + " |",
    "|" + "---|" * len(head),
]
for row in rows:
    shown = row[:5] + [row[5] if row[5] in ("met", "reported", "not rated") else f"**{row[5]}**"]
    lines.append("| " + " | ".join(cell.replace("|", "/") for cell in shown) + " |")
count = lambda verdict: sum(1 for row in rows if row[5] == verdict)
lines += ["", f"{count('met')} met, {count('missed')} missed, {count('failed')} failed, "
          f"{count('reported')} reported without a target, {count('not rated')} not rated (no target row yet)."]
text = "\n".join(lines) + "\n"
open(summary_path, "w", encoding="utf-8").write(text)
print()
print(text, end="")
print(f"(written to {summary_path})")
# A benchmark that could not measure fails the run, as a program that failed does.
sys.exit(1 if count("failed") else 0)
EOF
exit "$failed"
