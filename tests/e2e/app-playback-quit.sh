#!/usr/bin/env bash
# The app ends cleanly after it has played a saved recording: launches (three unless told), each
# on the same home under Xvfb inside a private D-Bus session with a private sound server. Each
# opens the demo meeting from the File menu (the first launch past the welcome screen, and its
# opening installs the demo), presses the recording's "Play", waits until the button says
# "Pause" and the player's sound-server thread runs beside the capture's, and ends with SIGTERM
# while it plays. Every launch must end with 0: the player's connection to the sound server must
# not abort the process as it exits.
#   app-playback-quit.sh <nolt program> [launches]
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
launches="${2:-3}"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/desktop-session.sh" "$here/app-playback-quit.sh" "$nolt" "$launches"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
out="$XDG_RUNTIME_DIR/nolt.out"
fail() { echo "app-playback-quit: $*" >&2; [ -f "$out" ] && tail -40 "$out" >&2; exit 1; }
. "$here/window-tools.sh"

# The threads of the app that run a libpulse threaded main loop.
sound_threads() { cat /proc/"$app"/task/*/comm 2>/dev/null | grep -c '^threaded-ml$' || true; }

for launch in $(seq "$launches"); do
  : >"$out"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$out" 2>&1 &
  app=$!
  wait_for_log '"event":"window.firstFrame"' "$launch"
  if [ "$launch" -eq 1 ]; then
    press "Skip for now"
    wait_for_names "Your conversations, connected."
  fi
  open_demo_meeting
  wait_for_names "Demo audio (synthetic voice)"
  before="$(sound_threads)"
  press "Play Demo audio (synthetic voice)"
  wait_for_names "Pause Demo audio (synthetic voice)"
  for _ in $(seq $((window_wait * 10))); do
    [ "$(sound_threads)" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(sound_threads)" -gt "$before" ] || fail "launch $launch played without a sound-server thread of its own"
  status=0
  kill -TERM "$app"
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "launch $launch ended with $status after playing a recording"
done
echo "app-playback-quit: $launches launches played the demo recording and ended with 0"
