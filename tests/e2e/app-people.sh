#!/usr/bin/env bash
# The people a person talks with, for a new person on a fresh home with nothing written by the
# test before nolt starts, worked only through the accessibility tree by the names a person reads:
#   - past the welcome screen ("Skip for now"), a new meeting's "Import audio…" takes a recording
#     in which two espeak-ng voices (f2 and m3) take turns, "Process audio" transcribes it,
#     "Find speakers" separates the voices and the second is named "Priya";
#   - the sidebar's "People" starts empty; "Add your first person" opens "Add a person", whose
#     "Save person" keeps "Priya Shah" (other name "Priya") in the library's local/people.json;
#   - the person's page "Link conversations…" suggests the meeting by its named speaker; the
#     meeting and its speaker "Priya" are linked with "Save links", and the page then lists the
#     conversation and Priya's words;
#   - "All reviewed history…" opens the project history on the linked conversations, which
#     finds the one meeting; the menu's "Project History…" opens it on no scope.
# Screenshots of the empty page, the editor, the linker, the person's page and the project
# history go to the artifacts.
#   app-people.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-people.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-people: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/voices-tools.sh"
library="$XDG_DATA_HOME/Nolt"
# Finding speakers and transcribing run under the sanitizers.
window_wait=180

# Holds when the Python CONDITION is true of `people`, the people file's profiles.
people_hold() {
  /usr/bin/python3 - "$library/local/people.json" "$1" <<'PYTHON'
import json, sys
path, condition = sys.argv[1:]
try:
    document = json.load(open(path))
    people = document["people"]
    sys.exit(0 if document["version"] == 1 and eval(condition) else 1)
except (OSError, ValueError, KeyError, IndexError, TypeError):
    sys.exit(1)
PYTHON
}
wait_for_people() { wait_until "showed $2 in the people file" people_hold "$1"; }
meeting_field() {
  /usr/bin/python3 -c 'import glob, json, sys; print(json.load(open(glob.glob(sys.argv[1] + "/meetings/*/meeting.json")[0]))[sys.argv[2]])' "$library" "$1"
}

start_app
transcribe_two_voice_meeting
press "Find speakers"
wait_for_meeting 'any(a["turns"] for a in meeting.get("speakerAnalyses", []))' "the speaker analysis"
wait_for_names "Options for ⁨Speaker 2⁩"
press "Options for ⁨Speaker 2⁩"
press "Name…" --role "menu item"
wait_for_names "Save name"
type_into "Name" "Priya"
press "Save name"
wait_for_meeting '[s.get("name") for s in meeting["speakers"]] == ["Priya"]' "the speaker named"
title="$(meeting_field title)"

# The People page, empty on a fresh home.
press "People" --role "list item"
wait_for_names "Start with a client, colleague, or relative you talk with regularly." \
  "Keep the thread of a conversation" "Add person"
screenshot e2e-people-empty.png
[ ! -e "$library/local/people.json" ] || fail "the people file was written before anyone was added"

press "Add your first person"
wait_for_names "Add a person" "Person name" "Other names" "Personal context"
type_into "Person name" "Priya Shah"
type_into "Other names" "Priya"
type_into "Personal context" "Runs the launch checklist."
screenshot e2e-people-editor.png
press "Save person"
wait_gone "Add a person"
wait_for_people '[p["name"] for p in people] == ["Priya Shah"] and people[0]["aliases"] == ["Priya"]' "the person"
wait_for_names "Priya Shah" "0 linked conversations" "Your context" "Link a conversation to get started"

press "Link conversations…" --within "Link a conversation to get started"
wait_for_names "Conversations with ⁨Priya Shah⁩" "Matching named speaker · review before linking"
press "$title" --role "check box"
screenshot e2e-people-linker.png
wait_for_names "Named speakers for this person" "⁨Priya⁩ · matching name" "1 linked conversation"
press "⁨Priya⁩ · matching name" --role "check box"
press "Save links"
wait_gone "Conversations with ⁨Priya Shah⁩"
wait_for_people 'len(people[0]["conversations"]) == 1 and len(people[0]["conversations"][0]["speakerIDs"]) == 1' "the link"
wait_for_name_starting "1 linked conversation · Latest "
wait_for_names "Before your next conversation" "Conversations" "Words from selected speakers"
# Priya's words: the passages said within the turns of the voice she was named for, and none
# said only within the other voice's (what the transcriber heard varies from run to run).
a11y names >"$XDG_RUNTIME_DIR/page-names.txt"
/usr/bin/python3 - "$library" "$XDG_RUNTIME_DIR/page-names.txt" <<'PYTHON' || fail "the page does not show Priya's words alone"
import glob, json, sys
library, names = sys.argv[1:]
meeting = json.load(open(glob.glob(library + "/meetings/*/meeting.json")[0]))
voice = meeting["speakers"][0]["voices"][0].rsplit(":", 1)[1]
turns = meeting["speakerAnalyses"][0]["turns"]
def voices_of(segment):
    return {t["speakerID"] for t in turns
            if t["startSeconds"] < segment["endSeconds"] and segment["startSeconds"] < t["endSeconds"]}
shown = set(open(names).read().splitlines())
hers = [s["text"] for s in meeting["transcriptSegments"] if voices_of(s) == {voice}]
others = [s["text"] for s in meeting["transcriptSegments"] if voice not in voices_of(s)]
sys.exit(0 if hers and any(text in shown for text in hers) and not any(text in shown for text in others) else 1)
PYTHON
screenshot e2e-people-person.png

press "All reviewed history…"
# The scope picker stands on the person's linked conversations: one meeting in scope.
wait_for_names "Project history" "0 shown · 1 notes in scope" "No matching reviewed statements"
screenshot e2e-people-history.png
press "Done"
wait_gone "0 shown · 1 notes in scope"

press "Edit" --role "menu bar"
press "Project History…" --role "menu item"
wait_for_names "Choose a project" "0 shown · 0 notes in scope"
keys Escape
wait_gone "Choose a project"

stop_app
