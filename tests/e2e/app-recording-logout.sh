#!/usr/bin/env bash
# Logging out while a meeting records, on a fresh home with nothing written by the test, a
# private sound server and a private system bus where python3-dbusmock's logind serves, set to
# wait 5 s for a delay (InhibitDelayMaxUSec, logind's default): past the welcome ("Skip for now"), a new
# meeting's "Start recording" goes through the recording setup and speech is played into both
# tracks; while it records Nolt holds a shutdown delay; logind then announces the session's end
# (PrepareForShutdown) and, as logind does, ends whatever still runs once its 5 s are over.
# Nolt stops in time: it is gone within the 5 s, and the meeting keeps both tracks, finished and
# with the speech in them.
#   app-recording-logout.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh), then on the private
# system bus (tests/support/services/logind-system-bus.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-recording-logout.sh" "$nolt" "$artifacts"
if [ -z "${DBUS_SYSTEM_BUS_ADDRESS:-}" ]; then
  exec "$here/../support/services/logind-system-bus.sh" "$here/app-recording-logout.sh" "$nolt" "$artifacts"
fi

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-recording-logout: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

login1() { gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 "$@"; }
# logind waits 5 s for a delay when the session ends. Set, since the mock has no default; the
# app's own limit without one is longer (8 s), so the app is seen to keep to logind's.
login1 --method org.freedesktop.DBus.Mock.AddProperty org.freedesktop.login1.Manager InhibitDelayMaxUSec \
  '<uint64 5000000>' >/dev/null || fail "the logind mock took no delay limit"

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
record_new_meeting
speak_both 2

# While it records, logind holds Nolt's delay.
held() { login1 --method org.freedesktop.login1.Manager.ListInhibitors | grep "Nolt" >/dev/null; }
wait_until "held a shutdown delay while recording" held
finish_speaking

# The session ends: logind announces it, waits its 5 s, then ends what is left.
login1 --method org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.login1.Manager PrepareForShutdown b '[<true>]' \
  >/dev/null || fail "the logind mock sent no PrepareForShutdown"
ended=""
for _ in $(seq 50); do
  if ! kill -0 "$app" 2>/dev/null; then ended=1; break; fi
  sleep 0.1
done
[ -n "$ended" ] || kill -KILL "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
grep -q '"event":"quit.stoppingRecording".*"reason":"sessionEnding"' "$log" || fail "nolt did not stop the recording for the session's end"
[ -n "$ended" ] || fail "nolt still ran when logind's 5 s were over"
grep -q '"event":"quit.stopTimedOut"' "$log" && fail "the stop ran out of its time"

# Both tracks finished, each with the speech in it, and the meeting no longer recording.
wait_for_tracks 2
/usr/bin/python3 - "$library" <<'PY' || fail "the meeting does not hold its two finished recordings"
import glob, json, sys
meetings = [json.load(open(path)) for path in glob.glob(sys.argv[1] + "/meetings/*/meeting.json")]
sys.exit(0 if len(meetings) == 1 and len(meetings[0].get("audio", [])) == 2 and meetings[0].get("state") != "recording" else 1)
PY
echo "app-recording-logout: the recording stopped within logind's 5 s and kept both tracks"
