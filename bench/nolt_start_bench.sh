#!/usr/bin/env bash
# Start-up of the desktop app: from starting `nolt` to the first frame of its main window that
# lists the library's meetings, under Xvfb inside a private D-Bus session, with nolt pinned to
# two cores (taskset; which ones, below). Targets: under 1000 ms with an empty library or a
# library of 1,000 meetings, under 1500 ms with 10,000 meetings (the generated library of the
# end-to-end run, written by test_e2e_library_writer). The cores are those BENCH_CPUS names when
# it is set (as make bench pins every benchmark), else 0,1; NOLT_START_BENCH_CORES overrides both.
#
# Each run starts nolt on a fresh home (an empty library is created, or a copy of the generated
# one, written once before the runs, is put in place) and times, from outside, how long until its
# log shows
# "window.libraryShown", the first frame drawn once the library has been read (the log is looked
# at every 2 ms). The app's own figures from the top of main() are shown beside it: its first
# frame, which can come before the library is read, and the frame with the library. Two ways are
# measured: the app's own choice of renderer (under Xvfb, Mesa draws OpenGL on the processor, so
# the app picks Qt Quick's software renderer) and "software" set in the environment, which skips
# that probe. The verdict compares the median of the app's own choice with the target.
#
# Usage: bench/nolt_start_bench.sh <bin folder of a release build>   (make bench runs it)
set -euo pipefail

bin="$(cd "${1:?usage: nolt_start_bench.sh <bin folder>}" && pwd)"
runs="${NOLT_START_BENCH_RUNS:-7}"
# The cores nolt is pinned to: the run's own, or else two.
cores="${NOLT_START_BENCH_CORES:-${BENCH_CPUS:-0,1}}"
[ -x "$bin/nolt" ] || { echo "nolt_start_bench: $bin/nolt is not built" >&2; exit 1; }

if [ -z "${NOLT_START_BENCH_INSIDE:-}" ]; then
  NOLT_START_BENCH_INSIDE=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$bin"
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The app's own seconds since the top of main() at the log event $1.
own() { sed -n "s/.*\"$1\",\"sinceStartSeconds\":\([0-9.]*\).*/\1/p" "$2"; }

work="$(mktemp -d -t nolt-start-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The writer of the generated library of 1,000 meetings.
writer="$bin/test_e2e_library_writer"
recording="$bin/../share/nolt/synthetic-launch-meeting.m4a"

# The data folder holding the generated library of LIBRARY ("1,000 meetings"), written on first
# use; its recordings are hard links to one file beside it, which a copy of the folder keeps.
written() {
  local folder="$work/library.${1%% *}"
  [ -d "$folder" ] || { mkdir "$folder" && "$writer" "$folder/Nolt" "$recording" "${1//[!0-9]/}" >/dev/null; }
  echo "$folder"
}

# measure LIBRARY BACKEND TARGET: one line of figures, and its verdict when BACKEND is the app's own.
measure() {
  local library="$1" backend="$2" target="$3" walls=() frames=() shown=()
  for run in $(seq "$runs"); do
    local home="$work/home.$run"
    mkdir -p "$home/home" "$home/runtime" "$home/data"
    chmod 700 "$home/runtime"
    [ "$library" = empty ] || cp -a "$(written "$library")/." "$home/data/"
    local log="$home/state/Nolt/logs/nolt.log"
    local start
    start="$(now_ms)"
    env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" \
      XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QUICK_BACKEND="$backend" \
      taskset -c "$cores" "$bin/nolt" >/dev/null 2>&1 &
    local app=$!
    until [ -f "$log" ] && grep -q '"event":"window.libraryShown"' "$log"; do
      kill -0 "$app" 2>/dev/null || { echo "nolt_start_bench: nolt ended early" >&2; exit 1; }
      sleep 0.002
    done
    walls+=($(( $(now_ms) - start )))
    frames+=("$(own window.firstFrame "$log")")
    shown+=("$(own window.libraryShown "$log")")
    kill -TERM "$app"
    wait "$app" || true
    rm -rf "$home"
  done
  local sorted median
  sorted="$(printf '%s\n' "${walls[@]}" | sort -n)"
  median="$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")"
  printf '%-15s %-11s library shown after start: median %4d ms, best %4d ms, worst %4d ms over %d runs\n' \
    "$library" "${backend:-own choice}" "$median" "$(echo "$sorted" | head -1)" "$(echo "$sorted" | tail -1)" "$runs"
  printf '%-27s the app itself, first frame: %s s; library shown: %s s\n' "" "${frames[*]}" "${shown[*]}"
  if [ -z "$backend" ]; then
    local verdict=missed
    if [ "$median" -lt "$target" ]; then
      verdict=met
      echo "  verdict: meets the target of under $target ms ($library library)"
    else
      echo "  verdict: MISSES the target of under $target ms ($library library)"
    fi
    # A row of make bench's table (scripts/run-benchmarks.sh names the file).
    if [ -n "${NOLT_BENCH_SUMMARY:-}" ]; then
      local held="$library"
      [ "$library" != empty ] || held="an empty library"
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "Start to the first frame listing $held, median of $runs" "$median ms" "" "" \
        "under $target ms" "$verdict" >>"$NOLT_BENCH_SUMMARY"
    fi
  fi
}

echo "nolt start to the first frame that lists the library, Xvfb, cores $cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
measure empty "" 1000
measure empty software 1000
if [ -x "$writer" ] && [ -f "$recording" ]; then
  measure "1,000 meetings" "" 1000
  measure "1,000 meetings" software 1000
  measure "10,000 meetings" "" 1500
  measure "10,000 meetings" software 1500
else
  echo "1,000 and 10,000 meetings: skipped, $writer or $recording is not built"
fi
