#!/usr/bin/env bash
# What a new person can do with a meeting, in one launch on a fresh home with nothing written by
# the test before nolt starts, worked only through the accessibility tree by the names a person
# reads (and the keyboard where a person types):
#   - past the welcome screen ("Skip for now"), the File menu's "Open Demo Meeting" installs and
#     opens the demo meeting, with its title, notes and recording;
#   - the header's "Add tag" field takes a typed tag on Return, its chip "Remove tag …" removes
#     it again, and the meeting's file holds the tag and then none;
#   - a statement's "Choose another passage" action searches the transcript for it, whose banner
#     says to play a passage first, and the header's "Hide transcript" hides the transcript until
#     "Show transcript";
#   - a passage found with "Find a phrase or claim" is reported with "Report issue ▾" → "Wrong
#     words": the meeting's file holds the mark and "Send Feedback" opens with the passage's switch;
#   - its "Repair words" opens "Repair passage", whose "Retry this passage" has PocketSphinx
#     hear the demo's espeak-ng speech again; "Accept correction" puts the new recognition in the
#     passage's place in the meeting's file, with the earlier text kept as a revision;
#   - "My notes" → "Add term note" opens "Add a meeting term note", which refuses two equal
#     phrases with its message and saves a heard-as phrase, its spelling and a second; the note's
#     row shows, a later passage with the phrase is offered the spelling, and "Remove term note"
#     takes both away again;
#   - a new meeting's "Add" → "Import audio…" opens the app's own file panel (no desktop portal
#     runs on the private bus), which takes the path of a WAV file spoken by espeak-ng typed into
#     its location field (Ctrl+L), and the meeting's file lists the imported recording; the File
#     menu's "Import Recordings…" makes a meeting of another through the same panel.
# A screenshot of each path goes to the artifacts.
#   app-meeting-paths.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-meeting-paths.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-meeting-paths: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
library="$XDG_DATA_HOME/Nolt"
demo_title="Demo: Product launch sync"
first_passage="Thanks for joining the launch review. The purpose of this meeting is to decide what remains before we can ship the new dashboard."
design_passage="The design file in this meeting is reference material. It describes a possible dark theme, but we did not approve that theme today."

# Evaluates the Python EXPRESSION over the library's meeting files, where `demo` is the demo
# meeting, `design` its passage at 40.8 s, `original` that passage's demo text and `others` every
# other meeting; prints its value and ends with 0 when it is true.
meetings_say() {
  /usr/bin/python3 - "$library" "$demo_title" "$design_passage" "$1" <<'EOF'
import glob, json, sys
library, title, original, expression = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    demo = next(m for m in meetings if m.get("title") == title)
    design = next(s for s in demo["transcriptSegments"] if abs(s["startSeconds"] - 40.8) < 0.01)
    others = [m for m in meetings if m is not demo]
    value = eval(expression)
except (OSError, ValueError, KeyError, StopIteration):
    sys.exit(1)
print(value)
sys.exit(0 if value else 1)
EOF
}

# Waits until the meeting files make the Python CONDITION true (see meetings_say).
wait_for_meetings() { wait_until "showed $2 in the meeting files" meetings_say "$1"; }

# Qt offers its accessibility tree only when asked to or when a screen reader runs.
start_app

# The demo from the menu bar.
press "Skip for now"
wait_for_names "Your conversations, connected."
open_demo_meeting
wait_for_names "Review and share" "Decision, confirmed: ⁨A failed payment must show a clear recovery message.⁩" \
  "Demo audio (synthetic voice)" "$first_passage"
[ "$(a11y text "Meeting title")" = "$demo_title" ] || fail "the demo meeting's title field does not show \"$demo_title\""
wait_for_meetings 'demo["audio"] and len(demo["transcriptSegments"]) == 15' "the demo meeting with its recording"
screenshot e2e-paths-demo.png

# A tag added in the header and removed by its chip.
a11y activate
type_into "Add tag" "launch-review"
keys Return
wait_for_names "Remove tag launch-review"
wait_for_meetings 'demo.get("tags") == ["launch-review"]' "the tag saved"
screenshot e2e-paths-tag-added.png
press "Remove tag launch-review"
wait_gone "Remove tag launch-review"
wait_for_meetings 'not demo.get("tags")' "the tag removed"
screenshot e2e-paths-tag-removed.png

# A statement's own "Choose another passage" action searches the transcript for it, and the
# header hides and shows the transcript.
statement="The launch is set for Friday, October 9."
press "Decision, unverified: ⁨$statement⁩" --action "Choose another passage"
for _ in $(seq 100); do
  [ "$(a11y text "Find a phrase or claim")" = "$statement" ] && break
  sleep 0.1
done
[ "$(a11y text "Find a phrase or claim")" = "$statement" ] || fail "choosing another passage did not search for the statement"
# The transcript's banner names the statement being linked and says how to link it.
wait_for_names "Link audio to decision" "Play a passage first, then confirm the match."
press "Hide transcript"
wait_gone "Find a phrase or claim"
screenshot e2e-paths-transcript-hidden.png
press "Show transcript"
wait_for_names "Find a phrase or claim" "Hide transcript"

# A passage's problem reported. Finding it leaves its row the only one with these buttons.
type_into "Find a phrase or claim" "dark theme"
wait_for_names "$design_passage"
wait_gone "$first_passage"
press "Report issue ▾"
press "Wrong words" --role "menu item"
wait_for_names "Send Feedback" "Include this passage's words in the report"
wait_for_meetings 'any(i["kind"] == "wrongWords" and i["segmentID"] == design["id"] for i in demo["passageIssues"])' \
  "the passage's problem saved"
screenshot e2e-paths-report.png
a11y activate "Send Feedback"
keys Escape
wait_gone "Include this passage's words in the report"

# The same passage repaired from its recording.
press "Repair words"
wait_for_names "Repair passage" "Original recognition" "Retry this passage"
press "Retry this passage"
wait_for_names "New recognition" "Accept correction"
screenshot e2e-paths-repair.png
press "Accept correction"
wait_gone "Repair passage"
wait_for_meetings 'design["text"] not in ("", original) and any(r["segmentID"] == design["id"] and
  r["previousText"] == original and r["acceptedText"] == design["text"] for r in demo["passageRevisions"])' \
  "the repaired passage saved with its earlier text"
# The transcript shows the new words where a person finds them.
repaired="$(meetings_say 'design["text"]')"
type_into "Find a phrase or claim" "$(echo "$repaired" | cut -d' ' -f1-4)"
wait_for_names "$repaired"
screenshot e2e-paths-repaired.png

# A term note stated for the demo meeting: refused while both phrases are the same, then saved;
# the later passage that holds the heard phrase is offered the spelling, until the note goes.
press "My notes"
press "Add term note"
wait_for_names "Add a meeting term note" "Save term note" "Cancel"
type_into "Heard as (for example, Jo Anna)" "Daniel Brooks"
type_into "Correct spelling (for example, Joanna)" "Daniel Brooks"
press "Save term note"
wait_for_names "Enter two different, short name or acronym phrases and a valid meeting time."
screenshot e2e-paths-term-refused.png
type_into "Correct spelling (for example, Joanna)" "Daniel Brookes"
type_into "Seconds" "30"
press "Save term note"
wait_gone "Add a meeting term note"
wait_for_meetings '[(n["heardAs"], n["canonical"], n["effectiveAfterSeconds"]) for n in demo.get("termNotes", [])] == [
  ("Daniel Brooks", "Daniel Brookes", 30)]' "the term note saved"
wait_for_names "Daniel Brooks → Daniel Brookes · after 00:30" "Remove term note"
type_into "Find a phrase or claim" "keyboard flow"
wait_for_names "Earlier correction: Daniel Brooks → Daniel Brookes" "Use spelling"
screenshot e2e-paths-term-note.png
press "Remove term note"
wait_gone "Daniel Brooks → Daniel Brookes · after 00:30"
wait_gone "Earlier correction: Daniel Brooks → Daniel Brookes"
wait_for_meetings 'not demo.get("termNotes")' "the term note removed"

# A recording imported into a new meeting through the app's own file panel.
voice="$XDG_RUNTIME_DIR/standup.wav"
espeak-ng -v en-us -w "$voice" "the standup moves to half past nine on monday" || fail "espeak-ng failed"
import_into_new_meeting "$voice"
wait_for_names "Saved recordings (1)"
wait_for_meetings 'len(others) == 1 and any(a["relativePath"].endswith(".wav") for a in others[0]["audio"])' \
  "the imported recording in the new meeting"
screenshot e2e-paths-import.png

# Recordings imported as new meetings from the File menu, through the same panel.
second="$XDG_RUNTIME_DIR/retro.wav"
espeak-ng -v en-us -w "$second" "the retro is on friday afternoon" || fail "espeak-ng failed"
import_recordings "$second"
wait_for_meetings 'len(others) == 2 and all(m["audio"] for m in others)' "the recording imported as a meeting"
screenshot e2e-paths-import-recordings.png

stop_app
echo "app-meeting-paths: demo opened, tag added and removed, passage reported and repaired, term note saved and removed, recordings imported; screenshots in $artifacts/e2e-paths-*.png"
