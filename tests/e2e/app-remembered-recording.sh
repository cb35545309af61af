#!/usr/bin/env bash
# Recording with a remembered recording choice, on a fresh home with nothing written by the test.
# The first launch makes the choice as a person does, through the accessibility tree: a new
# meeting's "Start recording" opens the recording setup, whose audio check passes with speech in
# both sinks, and its "Start recording" with "Remember my choice" left on records and remembers
# (the whole road through the setup, with the transcript: app-first-recording.sh). Then, under
# Xvfb inside a private D-Bus session with a private sound server:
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
. "$here/window-tools.sh"
. "$here/setup-tools.sh"

# The number of log lines matching $1.
count() {
  if [ -f "$log" ]; then grep -c "$1" "$log" || true; else echo 0; fi
}

launch() {
  "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  wait_for_log '"event":"window.firstFrame"' "$1"
}

# Starts notes in the running app and speaks into both tracks.
record() {
  "$nolt" --start-notes || fail "a second launch with --start-notes did not end with 0"
  wait_for_log '"event":"recording.start"' "$1"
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

# --- The choice, made in the recording setup ----------------------------------------------
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"'
press "Skip for now"
wait_for_names "Your conversations, connected."
press "File"
press "New Meeting" --role "menu item"
press "Start recording"
wait_for_names "Recording setup" "$check_button"
pass_audio_check
start_through_setup
speak_both 1
finish_speaking
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
wait_for_tracks 2
# Its processing ends before the quit, so that what follows counts only its own.
window_wait=180 wait_for_log '"event":"transcription.finish"'
stop_app
transcriptions="$(count '"event":"transcription.start"')"
echo "app-remembered-recording: the recording setup remembered the choice"

# --- SIGTERM while recording --------------------------------------------------------------
launch 2
record 2
started=$(date +%s.%N)
signalled=$(date -u +%T.%3N)
kill -TERM "$app"
status=0
wait "$app" || status=$?
took=$(seconds_since "$started")
# Where the stop's time went: the signal, the app's lines from the stop on, the process's end
# (UTC, as the log's times).
echo "app-recording: SIGTERM at $signalled" >&2
sed -n '/"event":"quit.stoppingRecording"/,$p' "$log" >&2
echo "app-recording: nolt ended at $(date -u +%T.%3N)" >&2
[ "$status" -eq 0 ] || { cat "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM while recording"; }
awk -v took="$took" 'BEGIN { exit !(took < 8) }' || fail "the stop at SIGTERM took ${took} s"
grep -q '"event":"quit.stoppingRecording".*"sessionEnding"' "$log" || fail "the quit did not stop the recording as the session ended"
[ "$(count '"event":"quit.stopTimedOut"')" -eq 0 ] || fail "the stop ran out of time"
[ "$(count '"event":"transcription.start"')" -eq "$transcriptions" ] || fail "the quit processed the recording"
wait_for_tracks 4
read -r state recordings passages <<<"$(meetings | sed -n 2p)"
[ "$state" = ready ] || fail "the meeting stopped at SIGTERM is $state"
[ "$recordings" -eq 2 ] || fail "the meeting stopped at SIGTERM holds $recordings recordings"
[ "$passages" -eq 0 ] || fail "the meeting stopped at SIGTERM was transcribed"
[ ! -e "$XDG_STATE_HOME/Nolt/logs/running.json" ] || fail "the running marker was left behind"
echo "app-remembered-recording: SIGTERM while recording stopped and saved in ${took} s"

# --- SIGKILL while recording, then a new launch -------------------------------------------
launch 3
record 3
sleep 1
kill -KILL "$app"
wait "$app" 2>/dev/null || true
[ "$(meeting_files | wc -l)" -eq 3 ] || fail "the killed recording has no meeting"
launch 4
wait_for_log '"event":"library.loaded".*"recovered":1' 1
sleep 3
[ "$(count '"event":"transcription.start"')" -eq "$transcriptions" ] || fail "the launch after the crash transcribed by itself"
killed="$(meetings | sed -n 3p)"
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
record 4
"$nolt" --stop-notes || fail "a second launch with --stop-notes did not end with 0"
wait_for_log '"event":"recording.stop"' $((stops + 1))
wait_for_tracks 8

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || { cat "$XDG_RUNTIME_DIR/nolt.out" >&2; fail "nolt ended with $status after SIGTERM"; }
echo "app-remembered-recording: after SIGKILL the next launch attached the surviving audio to the $state meeting and transcribed nothing"
echo "app-remembered-recording: forwarded --start-notes and --stop-notes recorded both tracks"
