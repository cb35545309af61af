#!/usr/bin/env bash
# The main window comes back as it was left, on a fresh home with nothing written by the test,
# under openbox, worked through the accessibility tree by the names a person reads: past the
# welcome ("Skip for now"), the demo meeting is opened, a new meeting made and the demo opened
# again; the window is moved and resized (xdotool), and after a quit and a start the same
# meeting shows in the "Meeting title" field and the window has the same frame; maximised by a
# double click on its title bar, it starts maximised again. Then the window is killed after a
# move (SIGKILL): the next start still finds it where it was moved.
#   app-window-place.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-window-place.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-window-place: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"

demo_title="Demo: Product launch sync"

openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.out" 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT

# The app's main window, once it is mapped.
main_window() {
  local found=""
  for _ in $(seq $((window_wait * 10))); do
    found="$(xdotool search --onlyvisible --pid "$app" --name "^Nolt$" 2>/dev/null | head -1 || true)"
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
  fail "no window of nolt is shown"
}
# "X Y WIDTH HEIGHT" of the window $1.
frame_of() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
has_frame() { [ "$(frame_of "$1")" = "$2" ]; }
maximized() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
shows_meeting() { [ "$(A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" text "Meeting title")" = "$1" ]; }
settled() { sleep 1.5; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
open_demo_meeting
wait_until "opened the demo meeting" shows_meeting "$demo_title"
# A newer meeting is what a start selects unless it remembers the demo.
press "File"
press "New Meeting" --role "menu item"
wait_until "opened the new meeting" shows_meeting "Untitled meeting"
open_demo_meeting
wait_until "opened the demo meeting again" shows_meeting "$demo_title"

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
wait_until "showed the meeting that was open" shows_meeting "$demo_title"
wait_until "came back with the frame $placed" has_frame "$window" "$placed"
! maximized "$window" || fail "the window came back maximised"
screenshot e2e-window-place-restored.png

# Maximised as a person does it: a double click on the title bar.
read -r x y width _ <<<"$(frame_of "$window")"
xdotool mousemove --sync $((x + width / 2)) $((y - 8)) click --repeat 2 --delay 80 1
wait_until "was maximised" maximized "$window"
settled
stop_app

start_app
window="$(main_window)"
wait_until "came back maximised" maximized "$window"
wait_until "showed the meeting that was open" shows_meeting "$demo_title"
screenshot e2e-window-place-maximised.png
# Back to its normal frame: the one it had before it was maximised.
read -r x y width _ <<<"$(frame_of "$window")"
xdotool mousemove --sync $((x + width / 2)) $((y - 8)) click --repeat 2 --delay 80 1
wait_until "went back to the frame $placed" has_frame "$window" "$placed"

# A killed run keeps the place it last settled in.
xdotool windowmove --sync "$window" 200 150
settled
moved="$(frame_of "$window")"
kill -KILL "$app"
wait "$app" 2>/dev/null || true
rm -f "$XDG_STATE_HOME/Nolt/logs/running.json"
start_app
window="$(main_window)"
wait_until "came back where the killed run left it ($moved)" has_frame "$window" "$moved"
stop_app
echo "app-window-place: meeting, frame and maximised state restored; screenshots in $artifacts/e2e-window-place-*.png"
