#!/usr/bin/env bash
# The whole app as a person starts it, on a fresh home: nolt opens its window on an empty library
# under Xvfb inside a private D-Bus session with a private sound server, and its accessibility
# tree shows the library window (the sidebar's library list, the search field and the home
# screen's heading); a screenshot of the screen goes to the artifacts; later launches forward
# their verbs to the running nolt and end at once, and the forwarded --start-notes and --stop-notes record both tracks (speech played
# into the microphone's and the speakers' null sinks) into the meeting's folder; SIGTERM ends it
# cleanly (a "quit" in the log, no running marker left). A nolt that cannot reach the running
# one is refused the library and shows the sentence that says so.
#   app-window.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-window.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-window: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/recording-tools.sh"
. "$here/window-tools.sh"

remember_recording_choice
# Qt offers its accessibility tree only when asked to or when a screen reader runs.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"'
[ -f "$XDG_DATA_HOME/Nolt/local/library.lock" ] || fail "the library was not created"
wait_for_names "Library" "Search meetings and notes" "Your conversations, connected."

screenshot e2e-main-window.png

# Later launches hand their request to the running app and end with 0; the forwarded verbs
# record both tracks of a new meeting.
"$nolt" --start-notes || fail "a second launch with --start-notes did not end with 0"
wait_for_log '"event":"recording.start"'
say room
say speakers
"$nolt" --stop-notes || fail "a second launch with --stop-notes did not end with 0"
wait_for_log '"event":"recording.stop"'
wait_for_tracks 2
"$nolt" || fail "a plain second launch did not end with 0"
[ "$(grep -c '"event":"launch"' "$log")" -eq 1 ] || fail "a second launch started a second app"

# A nolt that cannot reach the running one (no session bus) is refused the library and says why.
DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/no-bus" "$nolt" >"$XDG_RUNTIME_DIR/alone.out" 2>&1 &
alone=$!
wait_for_log '"event":"library.open.failed"'
for _ in $(seq 600); do
  [ "$(grep -c '"event":"window.firstFrame"' "$log")" -ge 2 ] && break
  sleep 0.1
done
screenshot e2e-library-in-use.png
kill -TERM "$alone"
status=0
wait "$alone" || status=$?
[ "$status" -eq 1 ] || fail "a nolt refused the library ended with $status, not 1"

stop_app
grep -q '"event":"quit"' "$log" || fail "no quit in the log"
[ ! -e "$XDG_STATE_HOME/Nolt/logs/running.json" ] || fail "the running marker was left behind"
echo "app-window: window shown, screenshot in $artifacts/e2e-main-window.png, second launches forwarded and recorded"
