#!/usr/bin/env bash
# A new person's first recording, in one launch on a fresh home with nothing written by the test,
# worked only through the accessibility tree by the names a person reads: past the welcome screen
# ("Skip for now"), the File menu's "New Meeting" makes a meeting whose "Start recording" opens
# the "Recording setup" sheet on its audio check. Its start ($check_button), with speech played into
# the microphone (the "room" sink's monitor) and the speakers meanwhile, says Ready; the sheet's
# "Start recording" then starts the waiting recording. Speech goes into both tracks again, the
# meeting's "Stop recording" stops it, PocketSphinx transcribes it, and the transcript's first
# passage shows in the window; the meeting's folder holds two finished tracks with sound in
# them, each transcribed into passages that lie inside it, the two tracks' passages side by side
# in time as they were spoken; the notes fail (the writer has no model yet) and each route into a
# Settings tab opens that tab, before and after Settings was shown and closed: the question's
# "Open AI & cost", the menu, "Change how Nolt's AI works", and the Recording tab's way into the
# recording setup page, which shows over Settings. The road then goes again in the same run: a
# second recording, and an import of a spoken file picked in the file panel, each transcribed
# into passages inside its own recording. Each passage of each of the three meetings is played
# by its own "Play" in the transcript: its row says "Pause", the passage's position moves and the
# player shows no error sentence, then "Close playback" stops it. A second launch's new meeting
# then records at once, the choice remembered. Screenshots of the check's verdict, the
# transcript, a passage playing, the failed notes and the tabs opened go to the artifacts.
#   app-first-recording.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-first-recording.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-first-recording: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"
started=$(date +%s)
took() { echo "app-first-recording: $1 after $(($(date +%s) - started)) s"; }

# The first passage of the meeting's transcript, once it has one.
first_passage() {
  meeting_files | sed -n 1p | xargs -r /usr/bin/python3 -c 'import json, sys
segments = json.load(open(sys.argv[1])).get("transcriptSegments", [])
print(segments[0]["text"] if segments else "")'
}

# Whether both tracks of the meeting are transcribed.
both_transcribed() { meetings_say 'len(meetings[0]["transcribedArtifactIDs"]) >= 2'; }

# Fails unless every passage lies inside its own recording (as ffprobe measures it) and each
# track's passages begin before the other's end: spoken at once, neither track's passages may
# come wholly after the other's.
#   check_passages_inside_recordings MEETING_FILE [one]   (one: an import, a single track)
check_passages_inside_recordings() {
  /usr/bin/python3 -c 'import json, os, subprocess, sys
path, tracks = sys.argv[1], sys.argv[2]
meeting = json.load(open(path))
lengths = {}
for artifact in meeting["audio"]:
    file = os.path.join(os.path.dirname(path), artifact["relativePath"])
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file],
                           capture_output=True, text=True, check=True)
    lengths[artifact["id"]] = float(probe.stdout)
sides = {}
for passage in meeting["transcriptSegments"]:
    start, end, length = passage["startSeconds"], passage["endSeconds"], lengths[passage["audioArtifactID"]]
    if not 0 <= start <= end <= length:
        sys.exit("the passage %r lies at %.2f-%.2f s of a %.2f s recording" % (passage["text"], start, end, length))
    first, last = sides.get(passage["source"], (start, end))
    sides[passage["source"]] = (min(first, start), max(last, end))
if tracks == "one":
    sys.exit(0 if sides else "no passage")
if set(sides) != {"microphone", "system"}:
    sys.exit("passages on %s only" % sorted(sides))
(mic_first, mic_last), (call_first, call_last) = sides["microphone"], sides["system"]
if not (mic_first < call_last and call_first < mic_last):
    sys.exit("the microphone passages at %.2f-%.2f s and the call passages at %.2f-%.2f s do not overlap"
             % (mic_first, mic_last, call_first, call_last))' "$1" "${2:-two}"
}

# How many passages the meeting file $1 holds.
passage_count() {
  /usr/bin/python3 -c 'import json, sys
print(len(json.load(open(sys.argv[1])).get("transcriptSegments", [])))' "$1"
}

# Whether the meeting file $1 has $2 tracks transcribed.
transcribed_tracks() {
  /usr/bin/python3 -c 'import json, sys
meeting = json.load(open(sys.argv[1]))
sys.exit(len(meeting.get("transcribedArtifactIDs", [])) < int(sys.argv[2]) or not meeting.get("transcriptSegments"))' "$1" "$2"
}
# Every meeting's file once $1 meetings are in the library.
meeting_count_is() { [ "$(meeting_files | wc -l)" -ge "$1" ]; }

# Qt offers its accessibility tree only when asked to or when a screen reader runs.
start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Untitled meeting" "Start recording"

# The first start asks for the setup instead of recording.
press "Start recording"
wait_for_names "Recording setup" "$check_button"
! grep -q '"event":"recording.start"' "$log" || fail "the first start recorded before the setup"
pass_audio_check
took "the audio check said Ready"
screenshot e2e-first-recording-check.png

# The transcription step ends the sheet with the start of the waiting recording.
start_through_setup
took "recording started"
speak_both 1
finish_speaking
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
wait_for_tracks 2
took "recording stopped with two tracks"

window_wait=180 wait_for_log '"event":"transcription.finish"'
# The meeting's file takes the transcript a moment after the window does.
passage=""
for _ in $(seq 300); do
  passage="$(first_passage)"
  [ -n "$passage" ] && break
  sleep 0.2
done
[ -n "$passage" ] || fail "the meeting's file holds no passage after the transcription finished"
wait_for_names "$passage"
took "the transcript showed \"$passage\""
screenshot e2e-first-recording-transcript.png
window_wait=180 wait_until "transcribed both tracks" both_transcribed
first_meeting="$(meeting_files | sed -n 1p)"
why="$(check_passages_inside_recordings "$first_meeting" 2>&1)" || fail "$why"
took "both tracks' passages lie inside their recordings"

# A fresh home's writer has no model yet: the notes fail, and the question's own button opens
# Settings, never shown before in this launch, on the tab it names.
wait_for_names "Notes weren't written" "Open AI & cost"
# Nothing is written while the question waits, and the meeting says so.
wait_for_names "Waiting for your answer…"
wait_gone "Creating notes…"
screenshot e2e-first-recording-notes-failed.png
press "Open AI & cost"
wait_for_settings_tab "AI & cost"
wait_for_names "Choose how Nolt's AI works"
screenshot e2e-first-recording-ai-settings.png
close_settings

# Settings shown and closed once: the failed meeting's "Create notes" asks again; "Try again"
# meets the same failure and says so, and the question's button opens the tab again.
wait_for_names "Create notes"
wait_gone "Creating notes…"
press "Create notes"
wait_for_names "Notes weren't written" "Try again"
press "Try again"
wait_for_name_starting "Trying again didn't change anything. "
screenshot e2e-first-recording-tried-again.png
press "Open AI & cost"
wait_for_settings_tab "AI & cost"
close_settings

# The other routes into a tab: the menu opens Settings on Setup, whose "Change how Nolt's AI
# works" opens AI & cost; the Recording tab's "Review devices and test audio" opens the
# recording setup page over the Settings window, its built-in row chosen as PocketSphinx is.
press "Edit" --role "menu bar"
press "Settings…" --role "menu item"
wait_for_settings_tab "Setup"
press "Change how Nolt's AI works"
wait_for_settings_tab "AI & cost"
settings_tab "Recording"
# The Setup tab, made first, holds a button of the same name: the Recording tab's is the second.
press "Review devices and test audio" --hidden --nth 2
a11y wait "Set up recording" --within "Settings"
a11y checked "Built-in (no download) — lower accuracy" --within "Settings"
screenshot e2e-first-recording-setup-page.png
press "Done" --within "Settings"
wait_gone "Set up recording"
close_settings

# Each passage of the meeting plays from its own recording.
play_each_passage "$(passage_count "$first_meeting")" e2e-first-recording-playing.png
took "each of the first recording's passages played"

# The same road again in this run: a second two-track recording, whose times start at its own
# first sample as the first one's did, and then an import of a spoken file chosen in the file
# panel by going to its folder and clicking it.
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
press "Start recording"
wait_for_log '"event":"recording.start"' 2
speak_both 1
finish_speaking
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"' 2
window_wait=180 wait_until "two meetings" meeting_count_is 2
second_meeting="$(meeting_files | grep -v -x -F "$first_meeting" | sed -n 1p)"
window_wait=180 wait_until "transcribed the second recording's tracks" transcribed_tracks "$second_meeting" 2
why="$(check_passages_inside_recordings "$second_meeting" 2>&1)" || fail "the second recording: $why"
took "the second recording's passages lie inside its recordings"
wait_for_names "Notes weren't written" "Not now"
press "Not now"
wait_gone "Notes weren't written"
play_each_passage "$(passage_count "$second_meeting")"
took "each of the second recording's passages played"

spoken="$HOME/Recordings/Standup notes.wav"
mkdir -p "$(dirname "$spoken")"
espeak-ng -w "$spoken" "The budget review moves to Thursday. Maria sends the figures before then." ||
  fail "no spoken file"
open_import_panel
pick_in_file_panel "Nolt" "$spoken" "Import"
window_wait=180 wait_until "three meetings" meeting_count_is 3
imported="$(meeting_files | grep -v -x -F -e "$first_meeting" -e "$second_meeting" | sed -n 1p)"
wait_for_name_starting "⁨Standup notes⁩, "
row="$(a11y names | grep '^⁨Standup notes⁩, ' | sed -n 1p || true)"
press "$row"
wait_for_names "Saved recordings (1)"
press "Process audio"
window_wait=180 wait_until "transcribed the import" transcribed_tracks "$imported" 1
why="$(check_passages_inside_recordings "$imported" one 2>&1)" || fail "the import: $why"
took "the import's passages lie inside its recording"
screenshot e2e-first-recording-import.png
wait_for_names "Notes weren't written" "Not now"
press "Not now"
wait_gone "Notes weren't written"
play_each_passage "$(passage_count "$imported")"
took "each of the import's passages played"

stop_app

# "Remember my choice" was left on, so the next launch's new meeting records at once.
starts="$(grep -c '"event":"recording.start"' "$log")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"' 2
press "File"
press "New Meeting" --role "menu item"
press "Start recording"
wait_for_log '"event":"recording.start"' $((starts + 1))
press "Stop recording" --within "Nolt"
stop_app
echo "app-first-recording: checked, recorded, stopped and transcribed; screenshots in $artifacts/e2e-first-recording-*.png"
