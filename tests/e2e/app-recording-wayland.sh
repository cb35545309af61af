#!/usr/bin/env bash
# A recording on a Wayland desktop, where no window can float above the others or place itself:
# nolt runs on a headless weston, with a tray host (the dbusmock status_notifier_watcher
# template) on the private session bus, from a fresh home with nothing written by the test and
# worked through the accessibility tree. Past the welcome ("Skip for now"), a new meeting's
# "Start recording" goes through the recording setup; no pill shows (the main window alone says
# "Stop recording") and the tray item, read over the bus, badges "●"; its menu's "Pause
# recording" badges "Paused"; stopped, the badge goes.
#   app-recording-wayland.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-recording-wayland.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-recording-wayland: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -80 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

weston --backend=headless-backend.so --socket=nolt-e2e --idle-time=0 >"$XDG_RUNTIME_DIR/weston.out" 2>&1 &
compositor=$!
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/status_notifier_watcher.py" \
  --parameters '{}' >"$XDG_RUNTIME_DIR/watcher.out" 2>&1 &
watcher=$!
trap 'kill "$compositor" "$watcher" 2>/dev/null || true' EXIT
gdbus wait --session --timeout 30 org.kde.StatusNotifierWatcher || fail "no tray host"
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/nolt-e2e" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/nolt-e2e" ] || fail "weston did not start: $(tail -5 "$XDG_RUNTIME_DIR/weston.out")"
export WAYLAND_DISPLAY=nolt-e2e QT_QPA_PLATFORM=wayland
# The headless compositor has no seat, and Qt 6.4's Wayland text input then reads a missing
# input device as the first text field is made; a desktop always has one. The compose input
# method leaves the Wayland one out.
export QT_IM_MODULE=compose
unset DISPLAY

# The item's bus name, from the registration the watcher took.
item=""
registered() {
  item="$(gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Mock.GetMethodCalls RegisterStatusNotifierItem | grep -o "':[0-9.]*'" | sed -n 1p | tr -d "'")"
  [ -n "$item" ]
}
# gdbus writes the badge in the locale's characters: "●" needs UTF-8.
badge() {
  LC_ALL=C.UTF-8 gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem XAyatanaLabel
}
badge_is() { [ "$(badge)" = "(<'$1'>,)" ]; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
wait_until "the tray item registered" registered
badge_is "" || fail "an idle tray item badges $(badge)"

record_new_meeting
speak_both 1

wait_until "the tray badge reads ●" badge_is "●"
# No pill: one "Stop recording", the main window's, and the indicator never shown.
read_names
[ "$(grep -cx "Stop recording" "$XDG_RUNTIME_DIR/accessible-names.txt")" = 1 ] || fail "a second \"Stop recording\": a pill showed"
grep -q '"event":"recordingIndicator.shown"' "$log" && fail "the indicator says it showed a pill"

# "Pause recording" from the tray's own menu, over the bus as a host sends it.
layout="$(LC_ALL=C.UTF-8 gdbus call --session --dest "$item" --object-path /MenuBar \
  --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]')"
pause_id="$(/usr/bin/python3 - "$layout" <<'PY'
import re, sys
for entry, properties in re.findall(r"\((\d+), (\{[^}]*\})", sys.argv[1]):
    if "'label': <'Pause recording'>" in properties:
        print(entry)
PY
)"
[ -n "$pause_id" ] || fail "the tray menu offers no \"Pause recording\": $layout"
gdbus call --session --dest "$item" --object-path /MenuBar --method com.canonical.dbusmenu.Event -- \
  "$pause_id" clicked '<0>' 0 >/dev/null
wait_until "the tray badge reads Paused" badge_is "Paused"
finish_speaking

press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
wait_until "the tray badge went" badge_is ""
grep -q '"event":"recordingIndicator.shown"' "$log" && fail "the indicator says it showed a pill"
stop_app
echo "app-recording-wayland: no pill on weston; the tray badged ●, then Paused, then nothing"
