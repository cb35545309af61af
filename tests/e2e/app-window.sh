#!/usr/bin/env bash
# The whole app as a person starts it, on a fresh home with nothing written by the test: nolt
# opens its window under Xvfb inside a private D-Bus session with a private sound server; past
# the welcome screen ("Skip for now", performed through the accessibility tree) its
# accessibility tree shows the library window on an empty library (the sidebar's library list,
# the search field and the home screen's heading), and a screenshot of the screen goes to the
# artifacts; the File menu's "New Meeting" makes a meeting, and the search field takes typed
# text. Later launches forward their verbs to the running nolt and end at once: a forwarded
# --start-notes, with no recording set up yet, opens the recording setup sheet on its audio
# check, which its "Skip for now" leaves without recording. SIGTERM ends it
# cleanly (a "quit" in the log, no running marker left). A nolt that cannot reach the running
# one is refused the library and shows the sentence that says so. (Recording through forwarded
# verbs once recording is set up: app-remembered-recording.sh.)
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
. "$here/window-tools.sh"

# Qt offers its accessibility tree only when asked to or when a screen reader runs.
start_app
[ -f "$XDG_DATA_HOME/Nolt/local/library.lock" ] || fail "the library was not created"
press "Skip for now"
wait_for_names "Library" "Search meetings and notes" "Your conversations, connected."

screenshot e2e-main-window.png

# The menu bar through a screen reader's actions: "File" opens its menu, whose "New Meeting"
# makes a meeting and closes the menu.
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Untitled meeting"
wait_gone "Quit"
# Typing into the search field, as a person does.
type_into "Search meetings and notes" "Untitled"

# Later launches hand their request to the running app and end with 0; with no recording set
# up, the forwarded --start-notes asks for the setup instead of recording.
"$nolt" --start-notes || fail "a second launch with --start-notes did not end with 0"
wait_for_names "Recording setup" "$check_button"
screenshot e2e-start-notes-setup.png
! grep -q '"event":"recording.start"' "$log" || fail "--start-notes recorded with no recording set up"
press "Skip for now"
wait_gone "Recording setup"
sleep 1
! grep -q '"event":"recording.start"' "$log" || fail "leaving the recording setup by \"Skip for now\" recorded"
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
echo "app-window: window shown, screenshot in $artifacts/e2e-main-window.png, second launches forwarded"
