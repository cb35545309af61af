#!/usr/bin/env bash
# Recording with a remembered recording choice, the one end-to-end test that writes state before
# nolt starts: the choice a person makes in the recording setup ("Remember my choice"), here
# the microphone's and the speakers' null sinks of the private sound server, with the setup
# marked as seen, so that each launch records without going through the setup again (the road
# through the setup itself: app-first-recording.sh); every other script starts from a fresh
# home with nothing written. On a fresh home otherwise, under Xvfb inside a private D-Bus
# session with a private sound server:
#  - SIGTERM while recording (as at logout): nothing is asked; the recording is stopped and
#    saved within 8 s without processing, and the app ends with 0;
#  - SIGKILL while recording, then a new launch: the launch attaches the audio that survived to
#    its meeting and transcribes nothing by itself;
#  - later launches forward --start-notes and --stop-notes to the running nolt, which records
#    both tracks (speech played into both sinks) into a new meeting's folder at once.
#   app-remembered-recording.sh <nolt program>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/desktop-session.sh" "$here/app-remembered-recording.sh" "$nolt"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-remembered-recording: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/recording-tools.sh"

# Stores the remembered choice of recording the room's microphone (the monitor of the "room"
# sink) with the sound of the "speakers" sink, for this system's version, as the settings
# hold it once a person has been through the recording setup; the window then opens on the
# library and --start-notes records at once.
remember_recording_choice() {
  local version
  version="$( (. /etc/os-release && echo "${VERSION_ID:-0}") | awk -F. '{ printf "%d.%d.%d", $1, $2, $3 }')"
  mkdir -p "$XDG_CONFIG_HOME/Nolt"
  cat >"$XDG_CONFIG_HOME/Nolt/Nolt.conf" <<CONF
[General]
hasSeenRecordingSetup=true
rememberedRecordingChoice="{\\"mode\\":\\"macCall\\",\\"route\\":{\\"inputUID\\":\\"room.monitor\\",\\"outputUID\\":\\"speakers\\"},\\"engine\\":\\"screenCaptureKit\\",\\"reduceEcho\\":false,\\"systemAudioAllowed\\":true,\\"osVersion\\":\\"$version\\"}"
CONF
}

# The number of log lines matching $1.
count() {
  if [ -f "$log" ]; then grep -c "$1" "$log" || true; else echo 0; fi
}

# Waits up to a minute until the log holds $2 lines matching $1.
wait_for_count() {
  for _ in $(seq 600); do
    [ "$(count "$1")" -ge "$2" ] && return 0
    kill -0 "$app" 2>/dev/null || fail "nolt ended before the log showed $2 of $1"
    sleep 0.1
  done
  fail "the log never showed $2 of $1"
}

launch() {
  "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  wait_for_count '"event":"window.firstFrame"' "$1"
}

# Starts notes in the running app and speaks into both tracks.
record() {
  "$nolt" --start-notes || fail "a second launch with --start-notes did not end with 0"
  wait_for_count '"event":"recording.start"' "$1"
  say room
  say speakers
}

# The meetings as "<state> <recordings> <passages>" lines, oldest first; the state is this
# computer's own, kept in the library's local folder.
meetings() {
  meeting_files | while IFS= read -r file; do
    python3 -c 'import json, os, sys
m = json.load(open(sys.argv[1]))
states = os.path.join(sys.argv[2], "local", "meeting-state")
found = [f for f in os.listdir(states) if f.lower() == m["id"].lower() + ".json"] if os.path.isdir(states) else []
state = json.load(open(os.path.join(states, found[0]))).get("state") if found else "draft"
print(m.get("createdAt"), state, len(m.get("audio", [])), len(m.get("transcriptSegments", [])))' "$file" "$library"
  done | sort | cut -d" " -f2-
}

remember_recording_choice

# --- SIGTERM while recording --------------------------------------------------------------
launch 1
record 1
started=$(date +%s.%N)
signalled=$(date -u +%T.%3N)
kill -TERM "$app"
status=0
wait "$app" || status=$?
took=$(echo "$(date +%s.%N) - $started" | bc)
# Where the stop's time went: the signal, the app's lines from the stop on, the process's end
# (UTC, as the log's times).
echo "app-recording: SIGTERM at $signalled" >&2
sed -n '/"event":"quit.stoppingRecording"/,$p' "$log" >&2
echo "app-recording: nolt ended at $(date -u +%T.%3N)" >&2
[ "$status" -eq 0 ] || { cat "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM while recording"; }
awk -v took="$took" 'BEGIN { exit !(took < 8) }' || fail "the stop at SIGTERM took ${took} s"
grep -q '"event":"quit.stoppingRecording".*"sessionEnding"' "$log" || fail "the quit did not stop the recording as the session ended"
[ "$(count '"event":"quit.stopTimedOut"')" -eq 0 ] || fail "the stop ran out of time"
[ "$(count '"event":"transcription.start"')" -eq 0 ] || fail "the quit processed the recording"
wait_for_tracks 2
read -r state recordings passages <<<"$(meetings | head -1)"
[ "$state" = ready ] || fail "the meeting stopped at SIGTERM is $state"
[ "$recordings" -eq 2 ] || fail "the meeting stopped at SIGTERM holds $recordings recordings"
[ "$passages" -eq 0 ] || fail "the meeting stopped at SIGTERM was transcribed"
[ ! -e "$XDG_STATE_HOME/Nolt/logs/running.json" ] || fail "the running marker was left behind"
echo "app-remembered-recording: SIGTERM while recording stopped and saved in ${took} s"

# --- SIGKILL while recording, then a new launch -------------------------------------------
launch 2
record 2
sleep 1
kill -KILL "$app"
wait "$app" 2>/dev/null || true
[ "$(meeting_files | wc -l)" -eq 2 ] || fail "the killed recording has no meeting"
launch 3
wait_for_count '"event":"library.loaded".*"recovered":1' 1
sleep 3
[ "$(count '"event":"transcription.start"')" -eq 0 ] || fail "the launch after the crash transcribed by itself"
killed="$(meetings | grep -v '^ready 2 0$' || true)"
read -r state recordings passages <<<"$killed"
[ "$recordings" -eq 2 ] || fail "the launch attached $recordings recordings to the killed meeting ($killed)"
[ "$passages" -eq 0 ] || fail "the killed meeting was transcribed"
[ "$state" != recording ] || fail "the killed meeting is still recording"
while IFS= read -r file; do
  python3 -c 'import json, os, sys
m = json.load(open(sys.argv[1]))
for a in m["audio"]:
    print(os.path.join(os.path.dirname(sys.argv[1]), a["relativePath"]))' "$file"
done < <(meeting_files) | while IFS= read -r track; do
  [ -f "$track" ] || fail "$track is missing"
  level="$(loudest "$track")"
  awk -v level="${level:--99}" 'BEGIN { exit !(level > -30) }' || fail "$track is silent (loudest ${level:-?} dB)"
done
# The running marker knew the killed app was recording.
grep -q '"event":"previousSession.uncleanExit".*"wasRecording":true' "$log" ||
  fail "the launch after the crash did not know a recording ran"

# --- Forwarded verbs ------------------------------------------------------------------------
stops="$(count '"event":"recording.stop"')"
record 3
"$nolt" --stop-notes || fail "a second launch with --stop-notes did not end with 0"
wait_for_count '"event":"recording.stop"' $((stops + 1))
wait_for_tracks 6

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || { cat "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM"; }
echo "app-remembered-recording: after SIGKILL the next launch attached the surviving audio to the $state meeting and transcribed nothing"
echo "app-remembered-recording: forwarded --start-notes and --stop-notes recorded both tracks"
