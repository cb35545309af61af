#!/usr/bin/env bash
# The whole app on a library of ten thousand small meetings (two transcript passages each),
# written with the core's writer into the default library folder of a fresh home. A first
# launch is quit with SIGTERM while it still reads the library. In a second, until the library
# is read the window shows the library's own loading state ("Loading meetings…"), never what an
# empty library shows ("Start with a short recording check", "All meetings, 0 meetings"); a
# screenshot of it goes to the artifacts. It is quit while its index catches up with the
# library. Through all of it the main thread is never silent for the hang watchdog's limit: the
# watchdog's reports, logged as "crashReport.received" of kind hang, are the signal.
#   app-ten-thousand-meetings.sh <nolt program> <library writer> <recording> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
writer="$2"
recording="$3"
artifacts="$4"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ten-thousand-meetings.sh" "$nolt" "$writer" "$recording" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
# A failure shows the log's end and the hang reports, whose sampled stacks say what held the
# main thread.
fail() {
  echo "app-ten-thousand-meetings: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  for report in "$(dirname "$log")"/Crashes/*.json; do
    [ -f "$report" ] && { echo "--- $report" >&2; head -c 20000 "$report" >&2; echo >&2; }
  done
  exit 1
}
# Reading ten thousand meetings under the sanitizers on a busy machine takes a while.
window_wait=600
. "$here/window-tools.sh"

"$writer" "$XDG_DATA_HOME/Nolt" "$recording" 10000 2 >/dev/null || fail "the library could not be written"
[ "$(find "$XDG_DATA_HOME/Nolt/meetings" -name meeting.json | wc -l)" -eq 10000 ] || fail "the library lacks meetings"

# The launches share one log: a launch's events are those after the ones logged before it.
logged() {
  local count
  count="$(grep -c "\"event\":\"$1\"" "$log" 2>/dev/null)" || true
  echo "${count:-0}"
}
loaded() { [ "$(logged library.loaded)" -gt "$loads_before" ]; }
hangs() { grep '"event":"crashReport.received"' "$log" | grep -c '"kind":"hang"' || true; }

loads_before=0
start_app
loaded && fail "the library was read before the first frame"
stop_app
[ "$(hangs)" -eq 0 ] || fail "the hang watchdog reported $(hangs) hang(s) while nolt quit during the load"

loads_before="$(logged library.loaded)"
shown_before="$(logged window.libraryShown)"
frames_before="$(logged window.firstFrame)"
start_app
wait_for_log '"event":"window.firstFrame"' $((frames_before + 1))
screenshot e2e-ten-thousand-first-frame.png
# Each look at the window while the library is read; one that the load's end overtook may show
# either state, so only the empty library's names are refused there.
names="$XDG_RUNTIME_DIR/accessible-names.txt"
loading_seen=0
while :; do
  was_loaded=0
  loaded && was_loaded=1
  read_names
  # The window's accessibility tree comes a moment after its first frame.
  if [ ! -s "$names" ]; then
    [ "$was_loaded" -eq 0 ] || break
    continue
  fi
  for empty in "Start with a short recording check" "All meetings, 0 meetings"; do
    ! grep -qxF "$empty" "$names" || fail "the window showed \"$empty\" for a library of ten thousand meetings"
  done
  [ "$was_loaded" -eq 0 ] || break
  if ! loaded; then
    grep -qxF "Loading meetings…" "$names" || fail "the window did not show that the library loads"
    loading_seen=1
  fi
done
[ "$loading_seen" -eq 1 ] || fail "the library was read before the window could be looked at: nothing was shown while it loaded"

wait_for_log '"event":"window.libraryShown"' $((shown_before + 1))
wait_for_name_starting "⁨Quarterly business review 10000⁩, "
# The search index's first sync over the whole library starts as the list shows: the quit
# comes in the middle of it.
stop_app
[ "$(hangs)" -eq 0 ] || fail "the hang watchdog reported $(hangs) hang(s) while the library loaded or nolt quit"
[ "$(find "$XDG_DATA_HOME/Nolt/meetings" -name meeting.json | wc -l)" -eq 10000 ] || fail "meetings were lost"
echo "app-ten-thousand-meetings: nolt quit during the load and after it with no hang report; first frame in $artifacts/e2e-ten-thousand-first-frame.png"
