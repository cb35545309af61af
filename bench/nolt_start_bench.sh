#!/usr/bin/env bash
# Start-up of the desktop app: from starting `nolt` to the first frame of its main window that
# lists the library's meetings, under Xvfb inside a private D-Bus session, with nolt pinned to
# two cores (taskset; which ones, below). Targets: under 1000 ms with an empty library or a
# library of 1,000 meetings, under 1500 ms with 10,000 meetings and under 2000 ms with 30,000 (the
# generated library of the end-to-end run, written by test_e2e_library_writer; the largest is
# started only with the app's own choice of renderer). The cores are those BENCH_CPUS names when
# it is set (as make bench pins every benchmark), else 0,1; NOLT_START_BENCH_CORES overrides both.
#
# Each run starts nolt on a fresh home (an empty library is created, or a copy of the generated
# one, written once before the runs, is put in place and synced) and times, from outside, how
# long until its log shows "window.libraryShown", the first frame drawn once the library has been
# read (the log is looked at every 2 ms). The app's own figures from the top of main() are shown beside it: its first
# frame, which can come before the library is read, and the frame with the library. Two ways are
# measured: the app's own choice of renderer (under Xvfb, Mesa draws OpenGL on the processor, so
# the app picks Qt Quick's software renderer) and "software" set in the environment, which skips
# that probe. The verdict compares the median of the app's own choice with the target. Each run
# is then quit with SIGTERM, timed to the end of the process (target under 1000 ms, while the
# search index still catches up with the library), and the resident memory at the list is
# reported. One more start of each library reports that memory again 30 s and 60 s later: it
# must not grow once the load and the index's first sync are over. Last, 10,000 meetings whose
# recordings are gone (a library copied without its audio): its first open, in which launch
# recovery marks every meeting, against its second, on a quiet disk and beside a writer that
# keeps the disk busy (target: the first within 1.2 times the second). Then a library of five
# small meetings and a sixth, the newest, whose meeting.json is about 200 MB (490,000 passages):
# the app's peak resident memory (VmHWM) over its load, the index's first sync, the list and the
# opening of that meeting by its link, once the app is idle again (target: at most 3 times the
# file), and the time to the list beside the same library without it (target: within 1.2 times,
# the list not waiting for that meeting).
#
# The settled memory is also shared out over the meetings, above an empty library's settled memory,
# and from each generated library to the next it is split into what each further meeting adds and
# the part above the empty library's that no meeting adds (the rows the list draws, what the
# workers' heaps keep of their first use), which still weighs on the figure a meeting at 1,000.
# A library of 40 meetings, a window's rows and the list's cache of rows beyond them, is settled
# first: its memory above the empty library's is the part the rows take, whatever the library's
# size, and the split from it to 1,000 meetings is what those meetings add beyond it.
#
# Usage: bench/nolt_start_bench.sh <bin folder of a release build>   (make bench runs it)
#   NOLT_START_BENCH_ONLY=memory: only the settled memory, of an empty library, 40, 1,000, 10,000
#   and 30,000 meetings.
#   NOLT_START_BENCH_ONLY=huge: only the library with the huge meeting.
set -euo pipefail

bin="$(cd "${1:?usage: nolt_start_bench.sh <bin folder>}" && pwd)"
runs="${NOLT_START_BENCH_RUNS:-7}"
# Each run of the library without its recordings copies 10,000 meetings first; beside the busy
# disk one open can take twice another of the same kind, so five pairs give the medians.
bare_runs="${NOLT_START_BENCH_BARE_RUNS:-5}"
# Each run of the huge meeting copies its 200 MB and waits for the app to settle.
huge_runs="${NOLT_START_BENCH_HUGE_RUNS:-3}"
# The cores nolt is pinned to: the run's own, or else two.
cores="${NOLT_START_BENCH_CORES:-${BENCH_CPUS:-0,1}}"
[ -x "$bin/nolt" ] || { echo "nolt_start_bench: $bin/nolt is not built" >&2; exit 1; }

if [ -z "${NOLT_START_BENCH_INSIDE:-}" ]; then
  NOLT_START_BENCH_INSIDE=1 exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$bin"
fi

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The resident memory of process $1 in whole MB, and its peak so far.
rss_mb() { awk '/^VmRSS:/ { printf "%d", $2 / 1024 }' "/proc/$1/status"; }
peak_mb() { awk '/^VmHWM:/ { printf "%d", $2 / 1024 }' "/proc/$1/status"; }
# The resident memory of process $1 in KB.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The median of whole numbers.
median_of() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
# $1 over $2, to two decimals.
ratio_of() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The app's own seconds since the top of main() at the log event $1.
own() { sed -n "s/.*\"$1\",\"sinceStartSeconds\":\([0-9.]*\).*/\1/p" "$2"; }

work="$(mktemp -d -t nolt-start-bench.XXXXXX)"
# A pipe nobody writes to, held open both ways: a read on it that times out is a sleep without a
# new process.
exec {nap}<> <(:)
loader=""
trap '[ -z "$loader" ] || stop_disk_load; rm -rf "$work"' EXIT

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

# folders_of HOME: the home, data, state, configuration, cache and runtime folders of the app
# started in HOME, as `env` takes them, in the array `folders`.
folders_of() {
  folders=(HOME="$1/home" XDG_DATA_HOME="$1/data" XDG_STATE_HOME="$1/state" XDG_CONFIG_HOME="$1/config"
    XDG_CACHE_HOME="$1/cache" XDG_RUNTIME_DIR="$1/runtime")
}

# start_listed HOME LIBRARY BACKEND: starts nolt on a fresh home in the folder HOME holding LIBRARY
# ("empty" or a generated one), with Qt Quick's BACKEND (empty: the app's own choice), and returns
# once its log shows the library listed; `app` is then its process, `started` the time it was
# started (after the library was put in place) and HOME/log its log.
start_listed() {
  local home="$1" library="$2" backend="$3"
  mkdir -p "$home/home" "$home/runtime" "$home/data"
  chmod 700 "$home/runtime"
  # "prepared": the test put the library in HOME/data itself.
  [ "$library" = empty ] || [ "$library" = prepared ] || cp -a "$(written "$library")/." "$home/data/"
  # What the copy wrote reaches the disk before the clock starts: its write-back would run
  # through the start otherwise, and the copy be timed with the app.
  [ "$library" = empty ] || sync -f "$home/data"
  ln -sfn "$home/state/Nolt/logs/nolt.log" "$home/log"
  started="$(now_ms)"
  folders_of "$home"
  env "${folders[@]}" QT_QUICK_BACKEND="$backend" taskset -c "$cores" "$bin/nolt" >/dev/null 2>&1 &
  app=$!
  # The wait starts no process of its own: make bench pins this script to the app's cores, where a
  # `grep` and a `sleep` every few milliseconds would be timed with the app.
  local text=""
  until [[ $text == *'"event":"window.libraryShown"'* ]]; do
    kill -0 "$app" 2>/dev/null || { echo "nolt_start_bench: nolt ended early" >&2; exit 1; }
    read -r -t 0.002 -u "$nap" || true
    [ ! -f "$home/log" ] || read -r -d '' text <"$home/log" || true
  done
}

# measure LIBRARY BACKEND TARGET: one line of figures, and its verdict when BACKEND is the app's own.
measure() {
  local library="$1" backend="$2" target="$3" walls=() frames=() shown=() quits=() resident=()
  for run in $(seq "$runs"); do
    local home="$work/home.$run"
    start_listed "$home" "$library" "$backend"
    walls+=($(( $(now_ms) - started )))
    frames+=("$(own window.firstFrame "$home/log")")
    shown+=("$(own window.libraryShown "$home/log")")
    resident+=("$(rss_mb "$app")")
    # The quit, timed from the signal to the end of the process, while the search index still
    # catches up with the library just listed.
    local quit
    quit="$(now_ms)"
    kill -TERM "$app"
    wait "$app" || true
    quits+=($(( $(now_ms) - quit )))
    rm -rf "$home"
  done
  local sorted median
  sorted="$(printf '%s\n' "${walls[@]}" | sort -n)"
  median="$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")"
  printf '%-15s %-11s library shown after start: median %4d ms, best %4d ms, worst %4d ms over %d runs\n' \
    "$library" "${backend:-own choice}" "$median" "$(echo "$sorted" | head -1)" "$(echo "$sorted" | tail -1)" "$runs"
  printf '%-27s the app itself, first frame: %s s; library shown: %s s\n' "" "${frames[*]}" "${shown[*]}"
  local quit_median resident_median
  quit_median="$(median_of "${quits[@]}")"
  resident_median="$(median_of "${resident[@]}")"
  printf '%-27s quit after SIGTERM: %s ms (median %s ms); resident at the list: %s MB (median %s MB)\n' "" \
    "${quits[*]}" "$quit_median" "${resident[*]}" "$resident_median"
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
      local quit_verdict=missed
      [ "$quit_median" -ge 1000 ] || quit_verdict=met
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "Quit after SIGTERM right after listing $held, median of $runs" \
        "$quit_median ms" "" "" "under 1000 ms" "$quit_verdict" >>"$NOLT_BENCH_SUMMARY"
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "Resident memory at the first frame listing $held, median of $runs" \
        "$resident_median MB" "" "" "none" "reported" >>"$NOLT_BENCH_SUMMARY"
    fi
  fi
}

# settle LIBRARY: one start of LIBRARY, with its resident memory when the list shows and 30 s and
# 60 s later. By 30 s the load and the search index's first sync are over; the memory must not
# grow after that (at most 1 % from 30 s to 60 s, the allocator's own noise). The empty library
# is settled first: what a library holds a meeting is its memory at 60 s above the empty one's,
# shared by its meetings (target: at most 25 KB a meeting, from 1,000 meetings on). Against the
# library settled before it, in KB: what each further meeting adds (the same target) and the part
# no meeting adds.
empty_settled="" empty_kb="" previous_library="" previous_kb=""
# The most a meeting may hold once the app has settled, in KB.
meeting_kb=25
settle() {
  local library="$1" home="$work/home.settle" listed settled later later_kb
  start_listed "$home" "$library" ""
  listed="$(rss_mb "$app")"
  sleep 30
  settled="$(rss_mb "$app")"
  sleep 30
  later_kb="$(rss_kb "$app")"
  later=$(( later_kb / 1024 ))
  kill -TERM "$app"
  wait "$app" || true
  rm -rf "$home"
  if [ "$library" = empty ]; then
    empty_settled="$later" empty_kb="$later_kb"
    printf '%-15s resident memory: %s MB at the list, %s MB 30 s later, %s MB 60 s later\n' "$library" "$listed" \
      "$settled" "$later"
    return
  fi
  local meetings="${library//[!0-9]/}" growth=$(( later - settled )) bound=$(( (settled + 99) / 100 )) verdict=missed
  [ "$growth" -gt "$bound" ] || verdict=met
  printf '%-15s resident memory: %s MB at the list (%s KB a meeting), %s MB 30 s later, %s MB 60 s later: %s\n' \
    "$library" "$listed" "$(( listed * 1024 / meetings ))" "$settled" "$later" "$verdict"
  local held="" held_verdict=missed
  if [ -n "$empty_settled" ]; then
    held=$(( (later - empty_settled) * 1024 / meetings ))
    [ "$held" -gt "$meeting_kb" ] || held_verdict=met
    [ "$meetings" -ge 1000 ] || held_verdict=reported
    printf '%-15s settled, above the empty library'"'"'s %s MB: %s KB a meeting: %s\n' "" "$empty_settled" "$held" \
      "$held_verdict"
  fi
  local split="" split_verdict=""
  if [ -n "$empty_kb" ] && [ -n "$previous_kb" ]; then
    IFS=$'\t' read -r split split_verdict < <(awk -v a="$previous_kb" -v b="$later_kb" \
      -v m="${previous_library//[!0-9]/}" -v n="$meetings" -v e="$empty_kb" -v from="$previous_library" \
      -v to="$library" -v most="$meeting_kb" \
      'BEGIN { each = (b - a) / (n - m); printf "%.1f KB a meeting from %s to %s; %.1f MB no meeting adds\t%s\n", each, from, to, (a - e - each * m) / 1024, each <= most ? "met" : "missed" }')
    printf '%-15s settled: %s: %s\n' "" "$split" "$split_verdict"
  fi
  previous_library="$library" previous_kb="$later_kb"
  if [ -n "${NOLT_BENCH_SUMMARY:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "Resident memory growth from 30 s to 60 s after listing $library" \
      "$growth MB ($listed MB at the list, $(( listed * 1024 / meetings )) KB a meeting; $settled MB at 30 s, $later MB at 60 s)" \
      "" "" "at most $bound MB (1 %)" "$verdict" >>"$NOLT_BENCH_SUMMARY"
    local held_target="at most $meeting_kb KB"
    [ "$held_verdict" != reported ] || held_target="none (the rows a window shows)"
    [ -z "$held" ] || printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
      "Resident memory a meeting 60 s after listing $library, above an empty library's" \
      "$held KB ($later MB against $empty_settled MB)" "" "" "$held_target" "$held_verdict" >>"$NOLT_BENCH_SUMMARY"
    [ -z "$split" ] || printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
      "Settled resident memory up to $library, split into what a meeting adds and what none adds" "$split" "" "" \
      "at most $meeting_kb KB a meeting" "$split_verdict" >>"$NOLT_BENCH_SUMMARY"
  fi
}

# A writer that keeps the disk busy, as a copy or a build beside the app does: 256 MB at a time,
# each synced, until stop_disk_load. Its file is in the benchmark's own folder.
start_disk_load() {
  ( while :; do dd if=/dev/zero of="$work/disk-load" bs=1M count=256 conv=fsync status=none; done ) &
  loader=$!
}
# Ends the writer and the dd it is running, so nothing writes into the benchmark's folder after.
stop_disk_load() {
  pkill -P "$loader" 2>/dev/null || true
  kill "$loader" 2>/dev/null || true
  wait "$loader" 2>/dev/null || true
  loader=""
  rm -f "$work/disk-load"
}

# without_audio LIBRARY LOAD: LIBRARY with every recording removed, opened twice on one home (the
# first open marks each meeting, the second finds the marks on disk), beside the disk writer when
# LOAD is "busy"; one line with both medians and their ratio, and a row of make bench's table.
without_audio() {
  local library="$1" load="$2" firsts=() seconds=() home="$work/home.bare"
  for run in $(seq "$bare_runs"); do
    mkdir -p "$home/data"
    cp -a "$(written "$library")/." "$home/data/"
    find "$home/data" -name '*.m4a' -delete
    [ "$load" != busy ] || start_disk_load
    for open in first second; do
      start_listed "$home" prepared ""
      if [ "$open" = first ]; then firsts+=($(( $(now_ms) - started ))); else seconds+=($(( $(now_ms) - started ))); fi
      kill -TERM "$app"
      wait "$app" || true
      rm -f "$home/state/Nolt/logs/nolt.log"
    done
    [ "$load" != busy ] || stop_disk_load
    rm -rf "$home"
  done
  local first second ratio verdict=missed
  first="$(median_of "${firsts[@]}")"
  second="$(median_of "${seconds[@]}")"
  ratio="$(ratio_of "$first" "$second")"
  awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' && verdict=met
  printf '%-15s without its recordings, %s disk: first open %s ms (%s), second %s ms (%s): %sx, %s\n' \
    "$library" "$load" "$first" "${firsts[*]}" "$second" "${seconds[*]}" "$ratio" "$verdict"
  if [ -n "${NOLT_BENCH_SUMMARY:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
      "First open of $library without their recordings against the second, $load disk, median of $bare_runs" \
      "${ratio}x ($first ms against $second ms)" "" "" "at most 1.2x" "$verdict" >>"$NOLT_BENCH_SUMMARY"
  fi
}

# settle_app PROCESS: waits until the process has used no more than 2 ticks of processor time in
# each of 3 seconds running, at most 300 s; `busy` is then empty, or the seconds waited when it
# never settled.
settle_app() {
  local last=-1 quiet=0 ticks
  busy=""
  for second in $(seq 300); do
    sleep 1
    ticks="$(awk '{ print $14 + $15 }' "/proc/$1/stat")"
    if [ "$last" -ge 0 ] && [ $(( ticks - last )) -le 2 ]; then quiet=$(( quiet + 1 )); else quiet=0; fi
    last="$ticks"
    [ "$quiet" -lt 3 ] || return 0
  done
  busy=300
}

# huge_meeting: the library of five small meetings and a huge sixth, the newest, written once,
# and the same library without it. Per run: the time to the list of each; with the huge one, its
# link handed to the app once the list shows, as a person opens it, and the app's peak resident
# memory once the app has settled (the load, the index's first sync and the search's preparation
# done). One line with the medians, and two rows of make bench's table.
huge_meeting() {
  local huge="$work/library.huge" small="$work/library.small" id bytes
  mkdir "$huge"
  id="$("$writer" "$huge/Nolt" "$recording" 6 40 490000)"
  cp -a "$huge" "$small"
  rm -rf "$small/Nolt/meetings/$id"
  bytes="$(stat -c %s "$huge/Nolt/meetings/$id/meeting.json")"
  local withs=() withouts=() peaks=() listed=() unsettled="" home="$work/home.huge"
  for run in $(seq "$huge_runs"); do
    for library in "$small" "$huge"; do
      mkdir -p "$home/data"
      cp -a "$library/." "$home/data/"
      start_listed "$home" prepared ""
      if [ "$library" = "$small" ]; then
        withouts+=($(( $(now_ms) - started )))
      else
        withs+=($(( $(now_ms) - started )))
        listed+=("$(peak_mb "$app")")
        # A second launch hands the link over and ends; an app too busy to take it keeps it waiting.
        timeout 300 env "${folders[@]}" "$bin/nolt" "nolt://meeting/$id" >/dev/null 2>&1 || unsettled=" (the link was not taken)"
        settle_app "$app"
        [ -z "$busy" ] || unsettled=" (still busy after $busy s)"
        peaks+=("$(peak_mb "$app")")
      fi
      kill -TERM "$app"
      wait "$app" || true
      rm -rf "$home"
    done
  done
  local file_mb=$(( bytes / 1000000 )) with without peak ratio verdict=missed waited listing=missed
  with="$(median_of "${withs[@]}")"
  without="$(median_of "${withouts[@]}")"
  # The list need not wait for the huge meeting: within 1.2 times the list without it.
  waited="$(ratio_of "$with" "$without")"
  awk -v r="$waited" 'BEGIN { exit !(r <= 1.2) }' && listing=met
  peak="$(median_of "${peaks[@]}")"
  ratio="$(ratio_of $(( peak * 1048576 )) "$bytes")"
  awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }' && verdict=met
  printf '%-15s a %s MB meeting.json: peak resident %s MB (%s), %sx the file%s, %s; peak at the list %s MB\n' \
    "huge meeting" "$file_mb" "$peak" "${peaks[*]}" "$ratio" "$unsettled" "$verdict" "${listed[*]}"
  printf '%-15s list shown after %s ms (%s) with it, %s ms (%s) without it: %sx, %s\n' "" "$with" "${withs[*]}" \
    "$without" "${withouts[*]}" "$waited" "$listing"
  rm -rf "$huge" "$small"
  if [ -n "${NOLT_BENCH_SUMMARY:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
      "Peak resident memory over the load, the index's first sync, the list and opening a $file_mb MB meeting.json, median of $huge_runs" \
      "${ratio}x ($peak MB)$unsettled" "" "" "at most 3x the file" "$verdict" >>"$NOLT_BENCH_SUMMARY"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
      "Start to the list with a $file_mb MB meeting.json among five meetings, median of $huge_runs" "$with ms" \
      "$without ms without it" "${waited}x" "at most 1.2x" "$listing" >>"$NOLT_BENCH_SUMMARY"
  fi
}

echo "nolt start to the first frame that lists the library, Xvfb, cores $cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
# "memory": only the settled memory of an empty library and of the generated ones (a minute each).
if [ "${NOLT_START_BENCH_ONLY:-}" = memory ]; then
  settle empty
  for library in "40 meetings" "1,000 meetings" "10,000 meetings" "30,000 meetings"; do settle "$library"; done
  exit 0
fi
if [ "${NOLT_START_BENCH_ONLY:-}" = huge ]; then
  huge_meeting
  exit 0
fi
measure empty "" 1000
measure empty software 1000
if [ -x "$writer" ] && [ -f "$recording" ]; then
  measure "1,000 meetings" "" 1000
  measure "1,000 meetings" software 1000
  measure "10,000 meetings" "" 1500
  measure "10,000 meetings" software 1500
  measure "30,000 meetings" "" 2000
  settle empty
  settle "40 meetings"
  settle "1,000 meetings"
  settle "10,000 meetings"
  settle "30,000 meetings"
  without_audio "10,000 meetings" quiet
  without_audio "10,000 meetings" busy
  huge_meeting
else
  echo "1,000 and 10,000 meetings: skipped, $writer or $recording is not built"
fi
