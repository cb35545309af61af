# Sourced by the end-to-end scripts about who spoke: a recording of two espeak-ng voices (f2
# and m3) taking turns, and waits on the library's one meeting file, with $library, $XDG_RUNTIME_DIR
# and fail() set by the script and window-tools.sh sourced.

# Holds when the Python CONDITION is true of `meeting`, the library's one meeting.
meeting_holds() {
  /usr/bin/python3 - "$library" "$1" <<'PYTHON'
import glob, json, sys
library, condition = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    meeting = meetings[0] if len(meetings) == 1 else None
    sys.exit(0 if meeting and eval(condition) else 1)
except (OSError, ValueError, KeyError, IndexError, TypeError):
    sys.exit(1)
PYTHON
}
wait_for_meeting() { wait_until "showed $2 in the meeting file" meeting_holds "$1"; }

# Past the welcome screen of a started app, a new meeting with the two voices' recording,
# imported and transcribed.
transcribe_two_voice_meeting() {
  local conversation="$XDG_RUNTIME_DIR/conversation.wav"
  two_voice_conversation "$conversation"
  press "Skip for now"
  wait_for_names "Your conversations, connected."
  import_into_new_meeting "$conversation"
  wait_for_names "Saved recordings (1)"
  # Before any passage, the recording alone already offers Find speakers.
  wait_for_names "Speakers" "Find speakers"
  press "Process audio"
  wait_for_meeting 'len(meeting["transcriptSegments"]) >= 2' "the transcript"
  # No note writer is set up on a fresh home: its alert goes, the transcript stays.
  wait_for_names "Notes weren't written"
  press "Not now"
}

# Writes to FILE two voices taking turns, each turn a few seconds long and followed by 3.5 s of
# silence: the on-device transcriber closes a passage at a pause of 3 s, so each turn is its own
# passage with one speaker (with espeak-ng's own short pause it at times joined three turns).
two_voice_conversation() {
  local turns=() index voice pitch turn
  local lines=("good morning everyone, let us look at the plan for the launch this week"
               "thanks, the design review is done and the build is ready for testing"
               "great, then we can ship on thursday if the tests pass tomorrow"
               "i will run them tonight and send the results first thing in the morning")
  for index in "${!lines[@]}"; do
    voice=$([ $((index % 2)) -eq 0 ] && echo "en-us+f2" || echo "en-us+m3")
    pitch=$([ $((index % 2)) -eq 0 ] && echo 75 || echo 30)
    turn="$XDG_RUNTIME_DIR/turn$index.wav"
    espeak-ng -v "$voice" -p "$pitch" -s 160 -w "$turn.spoken.wav" "${lines[$index]}" || fail "espeak-ng failed"
    sox "$turn.spoken.wav" "$turn" pad 0 3.5 || fail "sox could not pad a turn"
    turns+=("$turn")
  done
  sox "${turns[@]}" -r 16000 -c 1 "$1" || fail "sox could not join the turns"
}
