#!/usr/bin/env bash
# A paired recorder's recording through the synced folder, from a fresh home, worked through the
# accessibility tree by the names a person reads. nolt runs in side a of the network pair, the
# recorder (tests/recorder-peer) in side b, as in app-recorder-network.sh; each has its own copy
# of the synced folder, kept in step by `rclone copy` as a sync tool would:
#   - the recorder is paired through Settings → "Devices" and sends a first capture over the
#     local network while cloud handoff is off: no cloud key comes with it;
#   - "Choose synced folder…" takes the computer's copy, gone to and clicked in the folder panel,
#     and "Receive recordings through my synced folder" turns cloud handoff on: the keyring
#     holds one cloud key, and the recorder, connecting again, is given exactly that key;
#   - the folder's identity synced over, the recorder seals a second capture into its copy;
#     synced back, "Check cloud recordings" imports it (the library lists two meetings under
#     "From devices"), and the receipt the computer wrote, synced to the recorder, verifies
#     there with the key.
#   app-recorder-cloud.sh <nolt program> <recorder peer program> <artifacts folder>
# Runs itself again inside the network pair's side a, then in a private desktop session
# (network-desktop-session.sh).
set -euo pipefail

nolt="$1"
peer_program="$2"
artifacts="$3"
here="$(cd "$(dirname "$0")" && pwd)"
self="$here/app-recorder-cloud.sh"
mkdir -p "$artifacts"
. "$here/network-desktop-session.sh" "$self" "$nolt" "$peer_program" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-recorder-cloud: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

# The computer's copy among the person's own folders, where the folder panel opens.
computer_copy="$HOME/Sync/Recorder Sync"
recorder_copy="$XDG_RUNTIME_DIR/recorder-synced"
mkdir -p "$computer_copy" "$recorder_copy"
sync_copy() { rclone copy --config /dev/null --quiet "$1" "$2" || fail "rclone could not copy $1 to $2"; }
# secret-tool prints an item's attributes on its standard error.
cloud_key_ids() {
  secret-tool search --all service app.nolt.Nolt.cloud-handoff.v1 2>&1 | sed -n 's/^attribute.account = //p' || true
}
# Syncs the computer's copy to the recorder's and asks the recorder for its receipts.
receipt_verified() {
  sync_copy "$computer_copy" "$recorder_copy"
  ask_recorder "cloud-receipts $recorder_copy"
  case "$reply" in "delivered "*"$1"*) return 0 ;; "waiting") return 1 ;; *) fail "the recorder's receipt check: $reply" ;; esac
}

start_recorder "$NETWORK_PAIR/in" b
start_keyring
start_app
press "Skip for now"
wait_for_names "Library"
pair_recorder_across_network recorder-cloud

ask_recorder "make-capture 4 0"
case "$reply" in "capture "*) first="${reply#capture }" ;; *) fail "the recorder made no capture: $reply" ;; esac
send_recorder_capture "$first"
[ ! -s "$XDG_RUNTIME_DIR/recorder/cloud-keys" ] || fail "a cloud key came while cloud handoff was off"

wait_for_names "Encrypted cloud handoff" "No synced folder chosen."
press "Choose synced folder…"
a11y wait "Choose" "Cancel" --within "Settings"
choose_folder_in_settings "$computer_copy" "Choose"
wait_for_names "$computer_copy"
press "Receive recordings through my synced folder"
wait_for_names "Ready for encrypted handoff through the synced folder" "Check cloud recordings"
screenshot recorder-cloud-on.png
key_id="$(cloud_key_ids)"
[ "$(wc -l <<<"$key_id")" -eq 1 ] && [ -n "$key_id" ] || fail "the keyring holds the cloud keys \"$key_id\", not one"

ask_recorder "cloud-key"
[ "$reply" = "cloud-key $key_id" ] || fail "the recorder was not given the keyring's cloud key $key_id: $reply"
sync_copy "$computer_copy" "$recorder_copy"
ask_recorder "make-capture 6 1 2=Action"
case "$reply" in "capture "*) second="${reply#capture }" ;; *) fail "the recorder made no capture: $reply" ;; esac
ask_recorder "cloud-seal $second $recorder_copy"
case "$reply" in "sealed $second "*) ;; *) fail "the recorder could not seal its capture: $reply" ;; esac
sync_copy "$recorder_copy" "$computer_copy"
press "Check cloud recordings"
a11y activate "Settings"
keys Escape
wait_gone "Check cloud recordings"
wait_for_names "From devices, 2 meetings"
press "From devices, 2 meetings"
wait_for_names "Recorded on ⁨Test recorder⁩"
screenshot recorder-cloud-delivered.png
meetings="$(find "$XDG_DATA_HOME/Nolt/meetings" -name meeting.json 2>/dev/null | wc -l)"
[ "$meetings" -eq 2 ] || fail "the library holds $meetings meeting files, not two"
wait_until "wrote a receipt the recorder verifies" receipt_verified "$second"
quit_recorder
stop_app
echo "app-recorder-cloud: passed"
