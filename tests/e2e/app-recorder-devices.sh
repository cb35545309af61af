#!/usr/bin/env bash
# A recorder paired on one host, from a fresh home with nothing written by the test before nolt
# starts, worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Settings → "Devices" → "Receive recordings on the local
#     network" → "Pair a recorder" shows "Pairing QR code"; zbarimg reads the pairing link off a
#     screenshot;
#   - the recorder (tests/recorder-peer, its own HOME) pairs with that link over loopback, and
#     the pane shows "Test recorder" with the same four words; "Words match — pair" pairs it,
#     the recorder's confirm answers "paired", and the pair key is the one item under
#     "app.nolt.Nolt.handoff" in the private gnome-keyring (secret-tool);
#   - the recorder makes a capture with a photo and a marker and sends it while a meeting of the
#     person's is open: the open meeting stays open, the library lists the capture under "From
#     devices" and marks its row "New from recorder", whose row opens it with "Recorded on Test
#     recorder", its photo and its marker;
#   - after a restart the recorder is still listed; "Unpair Test recorder" removes it and its key.
# No Avahi service serves this session (its system bus leads nowhere), so the status says that
# handoff is not ready and why: the recorder here is given the port instead of finding it.
#   app-recorder-devices.sh <nolt program> <recorder peer program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
peer_program="$2"
artifacts="$3"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/nolt-e2e-no-system-bus"
. "$here/desktop-session.sh" "$here/app-recorder-devices.sh" "$nolt" "$peer_program" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-recorder-devices: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
not_ready="Not ready for local handoff. Nolt can't be found on the local network because the Avahi service isn't running on this computer."
. "$here/window-tools.sh"
window_wait=120

start_recorder
start_keyring
start_app
press "Skip for now"
wait_for_names "Library"
open_settings_tab "Devices"
wait_for_names "Receive recordings on the local network" "No recorders paired yet."
screenshot recorder-devices-off.png
press "Receive recordings on the local network"
wait_for_names "Pair a recorder to receive recordings"
press "Pair a recorder"
wait_for_names "Pairing QR code" "$not_ready" "Copy pairing link"
pairing_link_from_screen recorder-devices-pairing.png

port="$(ss -ltnpH | grep "pid=$app," | awk '{ n = split($4, part, ":"); print part[n] }' | sed -n 1p)"
[ -n "$port" ] || fail "nolt listens on no TCP port"
ask_recorder "route 127.0.0.1 $port"
ask_recorder "pair $link"
case "$reply" in "words "*) words="${reply#words }" ;; *) fail "the recorder could not pair: $reply" ;; esac
wait_for_names "Confirm the same words on both devices" "Test recorder" "$words"
screenshot recorder-devices-words.png
[ "$(handoff_keys)" -eq 0 ] || fail "a pair key was kept before the words were confirmed"
press "Words match — pair"
ask_recorder "confirm"
case "$reply" in "paired "*) ;; *) fail "the recorder was not paired: $reply" ;; esac
wait_for_names "Unpair ⁨Test recorder⁩"
wait_gone "Confirm the same words on both devices"
screenshot recorder-devices-paired.png
[ "$(handoff_keys)" -eq 1 ] || fail "the keyring holds $(handoff_keys) pair keys, not one"
devices_file="$(find "$HOME" "$XDG_DATA_HOME" -path '*/local/recorder-devices.json' 2>/dev/null | sed -n 1p)"
grep -q "Test recorder" "$devices_file" 2>/dev/null || fail "the device list does not name the recorder"

# The paired recorder sends a capture, which the library shows under "From devices", while the
# person reads a meeting of their own.
a11y activate "Settings"
keys Escape
wait_gone "Pair a recorder"
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
type_into "Meeting title" "Planning notes"
ask_recorder "make-capture 12 1 4=Decision"
case "$reply" in "capture "*) capture="${reply#capture }" ;; *) fail "the recorder made no capture: $reply" ;; esac
send_recorder_capture "$capture"
# The meeting is titled by the recorder's kind and the time it recorded; it leaves the open
# meeting open and its row says it came.
wait_for_names "From devices, 1 meeting"
arrival_row "⁨Phone · " "New from recorder" "Planning notes"
screenshot recorder-devices-arrival.png
# Its row opens it with its device line, its photo and its marker (the marker lies below the
# notes column's fold).
press "$arrival"
wait_for_names "Recorded on ⁨Test recorder⁩" "Photo 00:00.jpg"
wait_for_names "Decision · 00:04" --hidden
wait_gone "$arrival"
press "From devices, 1 meeting"
wait_for_name_starting "Phone · "
screenshot recorder-devices-delivered.png
quit_recorder

stop_app
start_app
open_settings_tab "Devices"
wait_for_names "Unpair ⁨Test recorder⁩" "$not_ready"
press "Unpair ⁨Test recorder⁩"
wait_for_names "No recorders paired yet." "Pair a recorder to receive recordings"
[ "$(handoff_keys)" -eq 0 ] || fail "the pair key stayed in the keyring after Unpair"
stop_app
echo "app-recorder-devices: passed"
