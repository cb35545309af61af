#!/usr/bin/env bash
# A screen reader's user quits: with a client registered for the app's accessibility events (as
# Orca registers for "object:" and "window:" events) through the whole run, the app shown past
# its welcome screen ends with 0 on SIGTERM, and the listener heard its objects come and go.
# Without a listener Qt announces nothing, so the other scripts never reach this teardown.
#   app-screen-reader-quit.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-screen-reader-quit.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-screen-reader-quit: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/window-tools.sh"

heard="$XDG_RUNTIME_DIR/listener.out"
trap 'kill ${listener:+"$listener"} 2>/dev/null || true' EXIT

start_app
A11Y_PID="$app" "$a11y_driver" listen >"$heard" 2>&1 &
listener=$!
wait_until "had a screen reader listening" grep -qx listening "$heard"
press "Skip for now"
wait_for_names "Library" "Search meetings and notes"
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Untitled meeting"
stop_app
# The listener ends once the app has: what it heard says it was registered all along.
wait "$listener" || fail "the listener failed: $(cat "$heard")"
listener=""
events="$(sed -n 's/^events //p' "$heard")"
[ "${events:-0}" -gt 0 ] || fail "the listener heard no events ($(cat "$heard"))"
echo "app-screen-reader-quit: nolt ended with 0 under a screen reader's listener ($events events heard)"
