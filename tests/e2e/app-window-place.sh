#!/usr/bin/env bash
# The main window comes back as it was left, on a fresh home with nothing written by the test,
# under openbox, worked through the accessibility tree by the names a person reads: past the
# welcome ("Skip for now"), a new meeting is named, a newer one made and the named one opened
# again from the library list; the window is moved and resized (xdotool), and after a quit and a start the same
# meeting shows in the "Meeting title" field and the window has the same frame; maximised through
# the window manager, it starts maximised again and goes back to that frame. Then the window is killed after a
# move (SIGKILL): the next start still finds it where it was moved. Last, the newest meeting, open at
# a quit, is open again after a start.
#   app-window-place.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-window-place.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-window-place: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -50 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"

kept_title="Budget review"

start_window_manager

shows_meeting() { [ "$(A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" text "Meeting title")" = "$1" ]; }
settled() { sleep 1.5; }
new_meeting() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_until "opened the new meeting" shows_meeting "Untitled meeting"
}
# The library list's row of the meeting titled $1.
row_of() { A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" names | grep "^⁨$1⁩, " | sed -n 1p; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
new_meeting
type_into "Meeting title" "$kept_title"
wait_until "listed the renamed meeting" row_of "$kept_title"
# A newer meeting is what a start selects unless it remembers the one that was open.
new_meeting
press "$(row_of "$kept_title")"
wait_until "opened the renamed meeting again" shows_meeting "$kept_title"

window="$(main_window)"
xdotool windowsize --sync "$window" 1040 700
xdotool windowmove --sync "$window" 130 90
settled
placed="$(frame_of "$window")"
case "$placed" in *" 1040 700") ;; *) fail "the window did not take the size 1040×700 ($placed)" ;; esac
screenshot e2e-window-place-moved.png
stop_app

start_app
window="$(main_window)"
wait_until "showed the meeting that was open" shows_meeting "$kept_title"
wait_until "came back with the frame $placed" has_frame "$window" "$placed"
! maximized "$window" || fail "the window came back maximised"
screenshot e2e-window-place-restored.png

ask_maximized add "$window"
wait_until "was maximised" maximized "$window"
settled
stop_app

start_app
window="$(main_window)"
wait_until "came back maximised" maximized "$window"
wait_until "showed the meeting that was open" shows_meeting "$kept_title"
screenshot e2e-window-place-maximised.png
# Back to its normal frame: the one it had before it was maximised.
ask_maximized remove "$window"
wait_until "went back to the frame $placed" has_frame "$window" "$placed"

# A killed run keeps the place it last settled in, once it was written: the kill comes after
# this device's defaults hold the moved frame, however long a loaded machine takes to write it.
placement() { grep '^mainWindow\.[xy]=' "$XDG_CONFIG_HOME/Nolt/Nolt.conf" 2>/dev/null | sort | tr '\n' ' '; }
placed_before="$(placement)"
moved_written() { [ "$(placement)" != "$placed_before" ]; }
xdotool windowmove --sync "$window" 200 150
settled
wait_until "wrote the moved frame" moved_written
moved="$(frame_of "$window")"
kill -KILL "$app"
wait "$app" 2>/dev/null || true
rm -f "$XDG_STATE_HOME/Nolt/logs/running.json"
start_app
window="$(main_window)"
wait_until "came back where the killed run left it ($moved)" has_frame "$window" "$moved"

# The newest meeting, open when the app quits, is open again at the next start: the library's
# read selects it by itself, and the window still shows it rather than Home.
new_meeting
type_into "Meeting title" "Newest"
wait_until "listed the newest meeting" row_of "Newest"
settled
stop_app
start_app
wait_until "showed the newest meeting that was open" shows_meeting "Newest"
stop_app
echo "app-window-place: meeting, frame and maximised state restored; screenshots in $artifacts/e2e-window-place-*.png"
