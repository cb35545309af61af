#!/usr/bin/env bash
# Start-up of the desktop app: from starting `nolt` to the first frame of its main window, on an
# empty library, under Xvfb inside a private D-Bus session, with nolt pinned to two cores
# (taskset -c 0,1). Target: under 1 s.
#
# Each run starts nolt on a fresh home (so a new, empty library is created) and times, from
# outside, how long until its log shows "window.firstFrame" (the log is looked at every 2 ms);
# the app's own figure from the top of main() is shown beside it. Two ways are measured: the
# app's own choice of renderer (under Xvfb, Mesa draws OpenGL on the processor, so the app picks
# Qt Quick's software renderer) and "software" set in the environment, which skips that probe.
#
# Usage: bench/nolt_start_bench.sh <bin folder of a release build>   (make bench runs it)
set -euo pipefail

bin="$(cd "${1:?usage: nolt_start_bench.sh <bin folder>}" && pwd)"
runs="${NOLT_START_BENCH_RUNS:-7}"
# The two cores nolt is pinned to.
cores="${NOLT_START_BENCH_CORES:-0,1}"
[ -x "$bin/nolt" ] || { echo "nolt_start_bench: $bin/nolt is not built" >&2; exit 1; }

if [ -z "${NOLT_START_BENCH_INSIDE:-}" ]; then
  NOLT_START_BENCH_INSIDE=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$bin"
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

measure() {
  local backend="$1" walls=() owns=()
  for run in $(seq "$runs"); do
    local home
    home="$(mktemp -d -t nolt-start.XXXXXX)"
    mkdir -p "$home/home" "$home/runtime"
    chmod 700 "$home/runtime"
    local log="$home/state/Nolt/logs/nolt.log"
    local start
    start="$(now_ms)"
    env HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" \
      XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" QT_QUICK_BACKEND="$backend" \
      taskset -c "$cores" "$bin/nolt" >/dev/null 2>&1 &
    local app=$!
    until [ -f "$log" ] && grep -q '"event":"window.firstFrame"' "$log"; do
      kill -0 "$app" 2>/dev/null || { echo "nolt_start_bench: nolt ended early" >&2; exit 1; }
      sleep 0.002
    done
    walls+=($(( $(now_ms) - start )))
    owns+=("$(sed -n 's/.*"window.firstFrame","sinceStartSeconds":\([0-9.]*\).*/\1/p' "$log")")
    kill -TERM "$app"
    wait "$app" || true
    rm -rf "$home"
  done
  local sorted
  sorted="$(printf '%s\n' "${walls[@]}" | sort -n)"
  printf '%-11s first frame after start: median %4d ms, best %4d ms, worst %4d ms over %d runs (the app itself: %s s)\n' \
    "${backend:-own choice}" "$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")" "$(echo "$sorted" | head -1)" \
    "$(echo "$sorted" | tail -1)" "$runs" "$(printf '%s ' "${owns[@]}")"
}

echo "nolt start to first frame, empty library, Xvfb, cores $cores (target: under 1000 ms); load: $(cut -d' ' -f1-3 /proc/loadavg)"
measure ""
measure software
