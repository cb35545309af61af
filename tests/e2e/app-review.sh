#!/usr/bin/env bash
# A new person checks the demo meeting's AI notes against its recording, rewrites part of them
# and asks about the meeting, on a fresh home with nothing written by the test, only through the
# accessibility tree by the names a person reads. A loopback peer plays the local Ollama service
# (OLLAMA_HOST) and answers each kind of request as a writer would:
#   - "Try a demo meeting (2 min)", "Skip tour"; Settings, "AI & cost": the Ollama model for
#     meeting notes, "Save settings";
#   - Edit → "Review Selected Meeting…" opens the review on the first of the three open
#     statements ("1 of 3");
#   - "Play passage" plays the statement's passage into the speakers (their monitor carries it)
#     and reads "Pause passage" while it plays; "Confirm" then stores the confirmation in
#     meeting.json and moves on ("2 of 3");
#   - "Skip" twice ends the review ("Review complete"); "Copy recap" reads "Copied" and the
#     clipboard holds the recap's Markdown with the confirmed decisions;
#   - one sentence of the AI notes selected in "Rewrite…"'s Original: "Preview rewrite" sends
#     only that sentence, "Accept rewrite" stores the note with it replaced ("Saved"), "Undo
#     acceptance" stores the note as it was;
#   - "Ask" answers a question about the meeting from its numbered passages, its Markdown drawn
#     formatted;
#   - "More" → "Compare models", "Run comparison" stores the Ollama model's notes (the second,
#     cloud model has no key and says so), "Use these notes" adopts them;
#   - "Add term note", "Save term note" lists the spelling in the notes;
#   - an imported espeak-ng recording whose written notes name an attendee nobody mentioned is
#     saved without them.
# Screenshots of each sheet go to the artifacts.
#   app-review.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-review.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-review: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"

recorder=""
peer_pid=""
trap 'kill ${recorder:+"$recorder"} ${peer_pid:+"$peer_pid"} 2>/dev/null || true' EXIT

# The loopback service: a rewrite, a question about the meeting, or notes naming an attendee
# nobody mentioned. Each chat request is logged as one JSON line with the kind of answer it got.
requests="$XDG_RUNTIME_DIR/ollama-requests.txt"
cat >"$XDG_RUNTIME_DIR/ollama-rules.json" <<'RULES'
[{"kind": "rewrite", "system": "Rewrite only the supplied note text", "answer": "The launch happens on Friday, October 9."},
 {"kind": "question", "user": "QUESTION:", "answer": "The launch is set for **Friday, October 9** [1]."},
 {"kind": "notes", "answer": "## Attendees\n- Maya\n- Mallory Quinn\n\n## Decisions\n- The launch moves to Friday.\n\n## Summary\nThe team moved the launch to Friday.\n"}]
RULES
/usr/bin/python3 "$here/ollama-writer.py" "$requests" "$XDG_RUNTIME_DIR/ollama-rules.json" >"$XDG_RUNTIME_DIR/ollama.port" &
peer_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/ollama.port" "Ollama peer"
export OLLAMA_HOST="127.0.0.1:$port"

# The AI notes of the meeting whose rough notes or AI notes contain $1.
notes_with() {
  /usr/bin/python3 - "$library" "$1" <<'PY'
import json, pathlib, sys
for path in pathlib.Path(sys.argv[1], "meetings").rglob("meeting.json"):
    meeting = json.loads(path.read_text())
    if sys.argv[2] in meeting.get("roughNotes", "") + meeting.get("enhancedNotes", ""):
        print(meeting.get("enhancedNotes", ""))
PY
}
demo_links() {
  /usr/bin/python3 - "$library" <<'PY'
import json, pathlib, sys
for path in pathlib.Path(sys.argv[1], "meetings").rglob("meeting.json"):
    print(len(json.loads(path.read_text()).get("evidenceLinks", [])))
PY
}

start_app
press "Try a demo meeting (2 min)"
wait_for_names "Skip tour"
press "Skip tour"
wait_gone "Skip tour"
[ "$(demo_links)" = 2 ] || fail "the demo did not start with its two confirmed statements: $(demo_links)"

# --- The writer: the local Ollama service's model -----------------------------------------------
use_ollama_for_notes

# --- One statement, played and confirmed --------------------------------------------------------
press "Edit" --role "menu bar"
press "Review Selected Meeting…" --role "menu item"
wait_for_names "Review decisions & actions" "1 of 3" "Reviewed 0 of 3" "Decision" \
  "The launch is set for Friday, October 9." "Not supported" "Edit" "Skip" "Auto-play"
# The statement's passage plays as it comes up; once it has ended, it is played again by hand.
press "Auto-play"
a11y wait "Play passage" --timeout 60
screenshot e2e-review-statement.png

parec -d speakers.monitor --format=s16le --rate=48000 --channels=2 --file-format=wav "$XDG_RUNTIME_DIR/played.wav" &
recorder=$!
press "Play passage"
wait_for_names "Pause passage"
a11y wait "Play passage" --timeout 60
sleep 0.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=""
level="$(loudest "$XDG_RUNTIME_DIR/played.wav")"
[ -n "$level" ] || fail "the speakers' monitor recorded nothing"
awk -v l="$level" 'BEGIN { exit !(l > -40) }' || fail "the passage did not reach the speakers (loudest $level dB)"

press "Confirm"
wait_for_names "2 of 3"
for _ in $(seq 50); do [ "$(demo_links)" = 3 ] && break; sleep 0.1; done
[ "$(demo_links)" = 3 ] || fail "the confirmation was not stored: $(demo_links) links"

# --- The summary and its recap ----------------------------------------------------------------
press "Skip"
wait_for_names "3 of 3"
press "Skip"
wait_for_names "Review complete" "1 confirmed" "0 edited" "0 not supported" "2 left unverified" "Copy recap" \
  "Also review 4 other unverified lines"
a11y wait "Recap preview" --hidden
wait_gone "1 of 3"
screenshot e2e-review-summary.png
press "Copy recap"
wait_for_names "Copied"
recap="$(xclip -o -selection clipboard)"
expected="## Demo: Product launch sync

### Decisions
- A failed payment must show a clear recovery message.
- The launch is set for Friday, October 9.

### Action items
- Priya Raman will send the final announcement draft by Tuesday, October 6."
[ "$recap" = "$expected" ] || fail "the clipboard holds another recap:
$recap"

press "Done"
wait_gone "Review complete"

# --- Rewriting one sentence ---------------------------------------------------------------------
sentence="The launch is set for Friday, October 9."
original="$(notes_with "$sentence")"
press "Rewrite…"
wait_for_names "Rewrite notes" "Original" "Proposed replacement" "Preview rewrite" "Accept rewrite" \
  "The proposed text will appear here. Nothing changes until you accept it."
shown="$(a11y text "Original" --role text)"
# The accessibility tree reads the column's line breaks as spaces.
/usr/bin/python3 -c 'import sys; sys.exit(sys.argv[1].split() != sys.argv[2].split())' "$shown" "$original" ||
  fail "the Original column shows another note:
$shown
than the stored one:
$original"
# The sentence selected from the keyboard, as a person does: to its start, then over it.
before="$(/usr/bin/python3 -c 'import sys; print(sys.argv[1].index(sys.argv[2]))' "$shown" "$sentence")"
a11y focus "Original" --role text
a11y activate "Nolt"
keys ctrl+Home
[ "$before" -gt 0 ] && xdotool key --delay 5 --repeat "$before" Right
xdotool key --delay 5 --repeat "${#sentence}" shift+Right
press "Preview rewrite"
wait_for_names "Preview replaces only the selected text; the rest of the note is kept." "Proposed text"
[ "$(a11y text "Proposed text" --role text)" = "The launch happens on Friday, October 9." ] || fail "the proposal is not the writer's reply"
grep '"kind": "rewrite"' "$requests" | grep -F "NOTE TEXT TO REPLACE:\\n$sentence\\n\\nSUPPORTING EXCERPTS" >/dev/null ||
  fail "the writer was not sent the selected sentence alone"
screenshot e2e-review-rewrite-preview.png
press "Accept rewrite"
wait_for_names "Saved" "Undo acceptance" "Accepted rewrite"
expected_notes="${original/"$sentence"/The launch happens on Friday, October 9.}"
for _ in $(seq 50); do [ "$(notes_with "happens on Friday")" = "$expected_notes" ] && break; sleep 0.1; done
[ "$(notes_with "happens on Friday")" = "$expected_notes" ] || fail "the rewritten note was not stored"
screenshot e2e-review-rewrite-accepted.png
press "Undo acceptance"
wait_for_names "Accept rewrite" "Proposed replacement"
for _ in $(seq 50); do [ "$(notes_with "$sentence")" = "$original" ] && break; sleep 0.1; done
[ "$(notes_with "$sentence")" = "$original" ] || fail "undo did not store the note as it was"
[ "$(demo_links)" = 3 ] || fail "undo did not restore the confirmed statements: $(demo_links) links"
press "Done"
wait_gone "Rewrite notes"

# --- A question about the meeting ---------------------------------------------------------------
press "Ask"
wait_for_names "Ask this meeting" "Find an answer in the record" "Ask about this meeting…"
screenshot e2e-review-questions.png
type_into "Ask about this meeting…" "When is the launch date?"
keys Return
# The writer's Markdown is drawn formatted: a screen reader reads the words, not the asterisks.
wait_for_names "The launch is set for Friday, October 9 [1]."
grep -q '"kind": "question"' "$requests" || fail "the question did not reach the writer"
screenshot e2e-review-questions-answered.png
press "Done"
wait_gone "Ask this meeting"

# --- Comparing writing models -----------------------------------------------------------------
# The second, cloud model has no key on a fresh home: the run keeps the local model's notes and
# says why the other stopped.
press "More"
press "Compare models" --role "menu item"
wait_for_names "Compare writing models" "Run comparison"
press "Run comparison"
wait_for_name_starting "Model comparison failed: "
press "OK"
wait_gone "OK"
wait_for_names "Use these notes"
screenshot e2e-review-comparison.png
press "Use these notes"
for _ in $(seq 50); do notes_with "The team moved the launch to Friday." | grep . >/dev/null && break; sleep 0.1; done
notes_with "The team moved the launch to Friday." | grep . >/dev/null || fail "the compared notes were not adopted"
notes_with "The team moved the launch to Friday." | grep "Mallory" >/dev/null &&
  fail "the compared notes kept an attendee nobody mentioned"
press "Done"
wait_gone "Compare writing models"

# --- A term note --------------------------------------------------------------------------------
press "My notes"
press "Add term note"
wait_for_names "Add a meeting term note" "Save term note"
type_into "Heard as (for example, Jo Anna)" "pre a"
type_into "Correct spelling (for example, Joanna)" "Priya"
screenshot e2e-review-term-note.png
press "Save term note"
wait_gone "Add a meeting term note"
wait_for_name_starting "pre a → Priya · after "

# --- Processing a recording: an invented attendee goes -------------------------------------------
voice="$XDG_RUNTIME_DIR/launch.wav"
espeak-ng -v en-us -w "$voice" "maya says the launch moves to friday" || fail "espeak-ng failed"
import_into_new_meeting "$voice"
wait_for_names "Saved recordings (1)"
# PocketSphinx need not hear espeak-ng's words right: the person's own notes hold the decision.
type_into "My notes" "The launch moves to Friday." --role text
keys ctrl+End Return
a11y write "Maya"
press "Process audio"
wait_for_names "Summary"
for _ in $(seq 100); do
  written="$(notes_with "The launch moves to Friday.")"
  echo "$written" | grep "The team moved the launch to Friday." >/dev/null && break
  sleep 0.2
done
echo "$written" | grep "The team moved the launch to Friday." >/dev/null || fail "the recording's notes were not written:
$written"
screenshot e2e-review-processed.png
echo "$written" | grep "^- Maya$" >/dev/null && echo "$written" | grep "^- The launch moves to Friday.$" >/dev/null ||
  fail "the notes lost what the person's notes support:
$written"
echo "$written" | grep "Mallory" >/dev/null && fail "the notes kept an attendee nobody mentioned:
$written"
stop_app
echo "app-review: reviewed the demo's statements, confirmed one after hearing it, copied the recap, rewrote a sentence and undid it, asked, compared and processed a recording; screenshots in $artifacts/e2e-review-*.png"
