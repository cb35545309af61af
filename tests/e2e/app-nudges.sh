#!/usr/bin/env bash
# Call detection as a new person meets it, on a fresh home with nothing written by the test, with
# python3-dbusmock's notification daemon (with buttons) on the private session bus and a program
# that records from the private sound server as Zoom does (parecord naming itself "zoom"):
#   - past the welcome ("Skip for now"), the Zoom stream brings "Zoom is using your microphone"
#     with "Start notes", "Not this call" and "Snooze 5 min"; "Not this call" withdraws it;
#   - a new call's notification, clicked, asks to record: the recording setup opens for a
#     "Zoom call" meeting;
#   - Settings, "Calendar": with "Zoom" off under "Calls" a new Zoom stream posts nothing; a
#     screenshot of the tab goes to the artifacts;
#   - quitting closes the notification still shown.
#   app-nudges.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-nudges.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-nudges: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -40 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/call-tools.sh"
window_wait=120

/usr/bin/python3 -m dbusmock --session --template notification_daemon \
  --parameters '{"capabilities": "body actions"}' >"$XDG_RUNTIME_DIR/notifications.out" 2>&1 &
daemon=$!
trap 'kill $daemon $caller 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.freedesktop.Notifications || fail "no notification daemon"

mock() {
  gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method "org.freedesktop.DBus.Mock.$1" "${@:2}"
}
# Each Notify the daemon received, one a line; the daemon numbers them from 1.
notified() { LC_ALL=C.UTF-8 mock GetMethodCalls Notify | grep -o "'[^']* is using your microphone'" || true; }
notify_count() { notified | grep -c . || true; }
has_notifications() { [ "$(notify_count)" -ge "$1" ]; }
closed() { mock GetMethodCalls CloseNotification | grep -E "<(uint32 |int32 )?$1>" >/dev/null; }
choose() { mock EmitSignal org.freedesktop.Notifications ActionInvoked us "[<uint32 $1>, <'$2'>]" >/dev/null; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."

start_call
wait_until "posted the Zoom notification" has_notifications 1
mock GetMethodCalls Notify | grep "'NOT_THIS_CALL', 'Not this call'" >/dev/null || fail "no \"Not this call\": $(mock GetMethodCalls Notify)"
snooze="Snooze $(constant_of app/nudges/CallNudgeController.h snoozeMinutes) min"
mock GetMethodCalls Notify | grep "'SNOOZE_CALL', '$snooze'" >/dev/null || fail "no \"$snooze\""
notified | grep -x "'Zoom is using your microphone'" >/dev/null || fail "the title reads $(notified)"
choose 1 NOT_THIS_CALL
wait_until "withdrew the notification after \"Not this call\"" closed 1
end_call 1

# A new call's notification, clicked, asks to record it.
start_call
wait_until "posted the second call's notification" has_notifications 2
choose 2 default
wait_for_names "Recording setup" "$check_button"
wait_until "withdrew the answered notification" closed 2
wait_for_names "Zoom call"
screenshot nudges-call-setup.png
press "Skip for now"
wait_gone "Recording setup"
! grep -q '"event":"recording.start"' "$log" || fail "answering the call's notification recorded before the setup"
end_call 2

# "Zoom" off under "Calls": a new Zoom stream posts nothing.
open_settings_tab "Calendar"
wait_for_names "Calls" "Offer to start notes when a call app uses the microphone" "Zoom"
a11y wait "What Nolt reads, and why" --hidden
screenshot nudges-calendar-tab.png
press "Zoom" --within "Settings"
wait_until "saved Zoom's switch" grep -q "\"zoom\": *false" "$XDG_DATA_HOME/Nolt/local/device-settings.json"
start_call
wait_for_log '"event":"call.ignored"'
grep '"event":"call.ignored"' "$log" | grep '"appOff"' >/dev/null || fail "the call was ignored for another reason: $(grep call.ignored "$log")"
[ "$(notify_count)" = 2 ] || fail "a call of Zoom, switched off, was offered: $(notified)"
press "Zoom" --within "Settings"
wait_until "saved Zoom's switch on again" sh -c "! grep -q '\"zoom\": *false' '$XDG_DATA_HOME/Nolt/local/device-settings.json'"
end_call 3

# Quitting closes the notification still shown.
start_call
wait_until "posted the fourth call's notification" has_notifications 3
stop_app
closed 3 || fail "quitting left the notification shown"
echo "app-nudges: Zoom's call was offered, withdrawn, answered and switched off; quitting closed its notification"
