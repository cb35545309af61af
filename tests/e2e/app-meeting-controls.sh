#!/usr/bin/env bash
# A meeting's header, notes and transcript controls as a new person uses them, in one launch on
# a fresh home with nothing written by the test before nolt starts, worked only through the
# accessibility tree by the names a person reads:
#   - the demo meeting's "Folder: Unfiled" menu → "New folder…" files it into a folder made with
#     "Create", which the sidebar lists with its meeting; the same menu's "Unfiled" takes it out
#     and the folder's own entry files it again, and the meeting's file says so each time;
#   - a confirmed statement's "Play passage" action plays its passage: the passage's row says
#     "Pause" while it plays, until the passage's end;
#   - a new meeting's "Where did the call play?" → "Another device" is stored in its file at once
#     with the note about the microphone, and "This computer" takes it back; its "Transcription
#     language" list opens by its action and "English (United States)" is stored;
#   - a recording too quiet to transcribe, imported into a new meeting, shows "No speech found"
#     with "Retry transcription", which transcribes it after all.
#   app-meeting-controls.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-meeting-controls.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-meeting-controls: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
library="$XDG_DATA_HOME/Nolt"
demo_title="Demo: Product launch sync"

# Ends with 0 when the Python CONDITION over the library's meeting files is true, where `demo` is
# the demo meeting, `others` every other meeting and `folders` the library's folder ids by name.
meetings_hold() {
  /usr/bin/python3 - "$library" "$demo_title" "$1" <<'EOF'
import glob, json, sys
library, title, condition = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    demo = next(m for m in meetings if m.get("title") == title)
    others = [m for m in meetings if m is not demo]
    folders = {}
    for path in glob.glob(library + "/**/*.json", recursive=True):
        text = open(path).read()
        if "/meetings/" not in path and '"folders"' in text:
            folders.update({f.get("name"): f.get("id") for f in json.loads(text).get("folders", [])})
    sys.exit(0 if eval(condition) else 1)
except (OSError, ValueError, KeyError, StopIteration, AttributeError):
    sys.exit(1)
EOF
}
wait_for_meetings() { wait_until "showed $2 in the meeting files" meetings_hold "$1"; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
open_demo_meeting
wait_for_names "Review and share" "Folder: Unfiled"

# The header's folder menu: a new folder, out of it, and into it again.
press "Folder: Unfiled"
press "New folder…" --role "menu item"
wait_for_names "Folder name" "Create"
type_into "Folder name" "Launch work"
press "Create"
wait_for_names "Folder: ⁨Launch work⁩" "⁨Launch work⁩, 1 meeting"
wait_for_meetings 'demo.get("folderID") and demo["folderID"] == folders.get("Launch work")' "the demo filed in its new folder"
screenshot e2e-controls-folder.png
press "Folder: ⁨Launch work⁩"
press "Unfiled" --role "menu item"
wait_for_names "Folder: Unfiled" "⁨Launch work⁩, 0 meetings"
wait_for_meetings 'not demo.get("folderID")' "the demo unfiled"
press "Folder: Unfiled"
press "⁨Launch work⁩" --role "menu item"
wait_for_names "Folder: ⁨Launch work⁩" "⁨Launch work⁩, 1 meeting"
wait_for_meetings 'demo.get("folderID") == folders.get("Launch work")' "the demo filed again"

# A statement's passage played through its own action: its row in the transcript, scrolled out
# of the window, says "Pause" while the passage plays and "Play" again once its few seconds end.
press "Decision, confirmed: ⁨A failed payment must show a clear recovery message.⁩" --action "Play passage"
# One look reads both: under the sanitizers a second read of the tree outlasts the passage.
a11y wait-next "Pause" "The team agreed that a failed payment must show a clear recovery message." --hidden ||
  fail "the playing row is not the statement's passage"
screenshot e2e-controls-passage-playing.png
a11y gone "Pause" --hidden

# Where the call of a meeting without audio played: stored at once, and back.
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording" "Where did the call play?"
press "Another device"
wait_for_meetings 'any(m.get("captureMode") == "otherDevice" and not m.get("audio") for m in others)' \
  "the new meeting's call on another device"
wait_for_name_starting "This computer's microphone may contain everyone."
screenshot e2e-controls-other-device.png
press "This computer"
wait_for_meetings 'all(m.get("captureMode") != "otherDevice" for m in others)' "the new meeting's call on this computer"

# The language its recording will be heard in, chosen from the drop-down list by its action.
press "Transcription language" --role "combo box"
press "English (United States)" --role "list item"
wait_for_meetings 'any("en" in json.dumps(m.get("transcriptionLanguage")) for m in others)' "the new meeting's language"
screenshot e2e-controls-language.png

# A recording too quiet to be transcribed at first, transcribed when retried.
voice="$XDG_RUNTIME_DIR/loud.wav"
quiet="$XDG_RUNTIME_DIR/quiet.wav"
espeak-ng -v en-us -w "$voice" "the budget review moves to wednesday morning" || fail "espeak-ng failed"
ffmpeg -loglevel error -y -i "$voice" -af volume=0.006 "$quiet" || fail "ffmpeg failed"
import_into_new_meeting "$quiet"
wait_for_names "Saved recordings (1)"
press "Process audio"
wait_for_log '"event":"transcription.skippedQuiet"'
wait_for_names "Retry transcription"
read_names
grep -q " · No speech found$" "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "the quiet part does not say \"No speech found\""
screenshot e2e-controls-no-speech.png
press "Retry transcription"
wait_for_log '"event":"transcription.finish"'
wait_gone "Retry transcription"
wait_for_meetings 'any(m.get("transcriptSegments") for m in others)' "the quiet recording transcribed on the retry"
screenshot e2e-controls-retried.png

stop_app
echo "app-meeting-controls: folder menu, passage playback, capture mode and retried transcription; screenshots in $artifacts/e2e-controls-*.png"
