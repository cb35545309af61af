#!/usr/bin/env bash
# The main window comes back as it was left, on a fresh home with nothing written by the test,
# under openbox, worked through the accessibility tree by the names a person reads: past the
# welcome ("Skip for now"), a new meeting is named, a newer one made and the named one opened
# again from the library list; the window is moved and resized (xdotool), and after a quit and a start the same
# meeting shows in the "Meeting title" field and the window has the same frame; maximised through
# the window manager, it starts maximised again and goes back to that frame. Then the window is killed after a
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
fail() {
  echo "app-window-place: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -50 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"

kept_title="Budget review"

openbox --sm-disable >"$XDG_RUNTIME_DIR/openbox.out" 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT

# The app's main window, once it is mapped.
main_window() {
  local found=""
  for _ in $(seq $((window_wait * 10))); do
    found="$(xdotool search --onlyvisible --pid "$app" --name "^Nolt$" 2>/dev/null | sed -n 1p || true)"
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
maximized() { xprop -id "$1" _NET_WM_STATE | grep _NET_WM_STATE_MAXIMIZED_HORZ >/dev/null; }
shows_meeting() { [ "$(A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" text "Meeting title")" = "$1" ]; }
settled() { sleep 1.5; }
# Asks the window manager to maximise ("add") or restore ("remove") the window $2, as a panel's
# window menu does: an EWMH _NET_WM_STATE message to the root window.
ask_maximized() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
atom = lambda name: x.XInternAtom(display, name.encode(), 0)
message = Message(type=33, send_event=1, display=display, window=int(sys.argv[2]),
                  message_type=atom("_NET_WM_STATE"), format=32)
message.data[0] = 1 if sys.argv[1] == "add" else 0
message.data[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT")
message.data[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ")
message.data[3] = 1
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
# SubstructureRedirectMask | SubstructureNotifyMask
x.XSendEvent(display, x.XDefaultRootWindow(display), 0, (1 << 20) | (1 << 19), ctypes.byref(message))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}
new_meeting() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_until "opened the new meeting" shows_meeting "Untitled meeting"
}
# The library list's row of the meeting titled $1.
row_of() { A11Y_PID="$app" A11Y_TIMEOUT=1 "$a11y_driver" names | grep "^$1, " | sed -n 1p; }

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
stop_app
echo "app-window-place: meeting, frame and maximised state restored; screenshots in $artifacts/e2e-window-place-*.png"
