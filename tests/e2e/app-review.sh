#!/usr/bin/env bash
# A new person checks the demo meeting's AI notes against its recording, on a fresh home with
# nothing written by the test, only through the accessibility tree by the names a person reads:
#   - "Try a demo meeting (2 min)", "Skip tour", then Edit → "Review Selected Meeting…" opens the
#     review on the first of the three open statements ("1 of 3");
#   - "Play passage" plays the statement's passage into the speakers (their monitor carries it)
#     and reads "Pause passage" while it plays; "Confirm" then stores the confirmation in
#     meeting.json and moves on ("2 of 3");
#   - "Skip" twice ends the review ("Review complete"); "Copy recap" reads "Copied" and the
#     clipboard holds the recap's Markdown with the confirmed decisions;
#   - "More" → "Compare models" opens the comparison; with no writer set up, "Run comparison"
#     says in the window's alert why it failed;
#   - "Ask" opens the questions about the meeting; a question asked with no writer set up is
#     kept in the field and the sheet says why it could not be answered.
# Screenshots of the statement and the summary go to the artifacts.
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
trap 'kill ${recorder:+"$recorder"} 2>/dev/null || true' EXIT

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

# --- Comparing writing models -----------------------------------------------------------------
# No writer is set up on a fresh home: the run says why it stopped, and the sheet stays usable.
press "More"
press "Compare models" --role "menu item"
wait_for_names "Compare writing models" "Run comparison"
screenshot e2e-review-comparison.png
press "Run comparison"
wait_for_name_starting "Model comparison failed: "
screenshot e2e-review-comparison-failed.png
press "OK"
wait_gone "OK"
press "Done"
wait_gone "Compare writing models"

# --- A question about the meeting ---------------------------------------------------------------
press "Ask"
wait_for_names "Ask this meeting" "Find an answer in the record" "Ask about this meeting…"
screenshot e2e-review-questions.png
type_into "Ask about this meeting…" "When is the launch date?"
keys Return
wait_for_name_starting "Could not answer: "
screenshot e2e-review-questions-failed.png
press "Done"
wait_gone "Ask this meeting"
stop_app
echo "app-review: reviewed the demo's statements, confirmed one after hearing it and copied the recap; screenshots in $artifacts/e2e-review-*.png"
