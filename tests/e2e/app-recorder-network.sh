#!/usr/bin/env bash
# A recorder paired across a real network, from a fresh home, worked through the accessibility
# tree by the names a person reads. nolt runs in side a of tests/support/services/network-pair.sh
# (its desktop session there, its DNS-SD announcement on side a's avahi-daemon), the recorder
# (tests/recorder-peer, its own HOME) in side b:
#   - past the welcome, Settings → "Devices" → "Receive recordings on the local network" →
#     "Pair a recorder" shows "Pairing QR code" and the six-digit "Pairing code"; the link
#     zbarimg reads off a screenshot (as the phone scans it) carries the code the window shows;
#   - the recorder finds the computer by browsing for the link's pair id over DNS-SD, at side
#     a's address, and pairs there; the pane shows "Test recorder" with the same four words,
#     "Words match — pair" pairs it and the pair key is the one item in the private keyring;
#   - the recorder sends a capture: the library lists it under "From devices", whose row opens
#     it with "Recorded on Test recorder", and its meeting file is in the library folder.
#   app-recorder-network.sh <nolt program> <recorder peer program> <artifacts folder>
# Runs itself again inside the network pair's side a, then in a private desktop session
# (network-desktop-session.sh).
set -euo pipefail

nolt="$1"
peer_program="$2"
artifacts="$3"
here="$(cd "$(dirname "$0")" && pwd)"
self="$here/app-recorder-network.sh"
mkdir -p "$artifacts"
. "$here/network-desktop-session.sh" "$self" "$nolt" "$peer_program" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-recorder-network: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

start_recorder "$NETWORK_PAIR/in" b
start_keyring
start_app
press "Skip for now"
wait_for_names "Library"
pair_recorder_across_network recorder-network

ask_recorder "make-capture 8 1 3=Decision"
case "$reply" in "capture "*) capture="${reply#capture }" ;; *) fail "the recorder made no capture: $reply" ;; esac
send_recorder_capture "$capture"
a11y activate "Settings"
keys Escape
wait_gone "Pair a recorder"
wait_for_names "From devices, 1 meeting"
press "From devices, 1 meeting"
# The list's row names its title isolated.
wait_for_name_starting "⁨Phone · "
press "$(a11y names | grep '^⁨Phone · ' | sed -n 1p)"
wait_for_names "Recorded on ⁨Test recorder⁩"
screenshot recorder-network-delivered.png
meetings="$(find "$XDG_DATA_HOME/Nolt/meetings" -name meeting.json 2>/dev/null | wc -l)"
[ "$meetings" -eq 1 ] || fail "the library holds $meetings meeting files, not one"
quit_recorder
stop_app
echo "app-recorder-network: passed"
