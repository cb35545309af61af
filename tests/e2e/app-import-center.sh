#!/usr/bin/env bash
# Recordings brought in as a person does it, on a fresh home with nothing written by the test
# before nolt starts, worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Settings → Recording → "Choose folder…" with a folder
#     typed into Qt's panel, and "Transcribe and write notes for imported recordings
#     automatically" switched on; both are kept in local/import-preferences.json;
#   - a recording moved into that folder becomes a meeting by itself, PocketSphinx transcribes it
#     on its own, and its first passage shows in the meeting;
#   - File → "Import Recordings…" with two files makes two meetings, listed in the import panel;
#   - the same file again shows "Already imported in “…”", and "Import a copy" makes a second
#     meeting of it;
#   - File → "Import Granola CSV…" previews a CSV the test wrote and imports its two notes.
# Screenshots of the settings section, the import panel and the Granola sheet go to the artifacts.
#   app-import-center.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-import-center.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-import-center: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
window_wait=180

# Evaluates the Python EXPRESSION over the library's meetings (`meetings`, a list of the
# meeting files' records); ends with 0 when it is true.
meetings_say() {
  /usr/bin/python3 - "$library" "$1" <<'PY'
import glob, json, sys
library, expression = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    value = eval(expression)
except (OSError, ValueError, KeyError, StopIteration):
    sys.exit(1)
sys.exit(0 if value else 1)
PY
}
wait_for_meetings() { wait_until "showed $2 in the meeting files" meetings_say "$1"; }

speak() { espeak-ng -v en-us -w "$2" "$1" || fail "espeak-ng failed"; }

start_app
press "Skip for now"
wait_for_names "Library"

# The watched folder and automatic processing, from the Recording tab.
watched="$XDG_RUNTIME_DIR/Watched recordings"
open_settings_tab "Recording"
wait_for_names "Import recordings" "Choose folder…" "No folder chosen"
press "Choose folder…"
a11y wait "Watch folder" "Cancel" --within "Settings"
a11y activate "Settings"
keys ctrl+l
# A folder typed that does not exist yet is chosen at once (Return would open an existing one);
# the watch says it cannot read it until it is made.
a11y write "$watched"
keys Return
wait_for_names "$watched"
wait_for_name_starting "Nolt can't read the watched folder Watched recordings."
mkdir -p "$watched"
wait_gone "Nolt can't read the watched folder Watched recordings. Check that it still exists and that you may open it in the file manager."
press "Transcribe and write notes for imported recordings automatically"
preferences="$library/local/import-preferences.json"
wait_until "saved the import preferences" grep -q '"processAfterImport":true' "$preferences"
grep -q '"watchEnabled":true' "$preferences" || fail "watching is not on: $(cat "$preferences")"
screenshot e2e-import-settings.png
keys Escape
wait_gone "Settings sections"

# A recording saved into the folder: written aside, then moved in whole.
speak "the standup moves to half past nine on monday" "$XDG_RUNTIME_DIR/standup.wav"
mv "$XDG_RUNTIME_DIR/standup.wav" "$watched/Standup.wav"
wait_for_meetings 'any(m["title"] == "Standup" and m["audio"] for m in meetings)' "the watched recording as a meeting"
wait_for_meetings 'any(m["title"] == "Standup" and m.get("transcriptSegments") for m in meetings)' \
  "the watched recording transcribed on its own"
passage="$(/usr/bin/python3 -c 'import glob, json, sys
for path in glob.glob(sys.argv[1] + "/meetings/*/meeting.json"):
    m = json.load(open(path))
    if m["title"] == "Standup": print(m["transcriptSegments"][0]["text"])' "$library")"
press "Standup"
wait_for_names "$passage"

# Two files from the File menu's open panel.
speak "the retro is on friday afternoon" "$XDG_RUNTIME_DIR/Retro.wav"
speak "the budget review needs two more slides" "$XDG_RUNTIME_DIR/Budget.wav"
press "File"
press "Import Recordings…" --role "menu item"
wait_for_names "Open" "Cancel"
a11y activate
keys ctrl+l
a11y write "\"$XDG_RUNTIME_DIR/Retro.wav\" \"$XDG_RUNTIME_DIR/Budget.wav\""
keys Return
wait_gone "Open"
wait_for_meetings 'sum(1 for m in meetings if m["title"] in ("Retro", "Budget") and m["audio"]) == 2' \
  "two meetings of the two files"
wait_for_names "Retro.wav" "Budget.wav"

# The same file again: a duplicate, then a copy of it.
import_recordings "$XDG_RUNTIME_DIR/Retro.wav"
wait_for_names "Already imported in “Retro”." "Import a copy" "Open meeting"
screenshot e2e-import-panel.png
press "Import a copy"
wait_for_meetings 'sum(1 for m in meetings if m["title"] == "Retro" and m["audio"]) == 2' "a second meeting of the copy"
wait_gone "Import a copy"

# Notes exported from Granola, in a CSV the test writes with python3's csv module.
export_csv="$XDG_RUNTIME_DIR/granola-export.csv"
/usr/bin/python3 - "$export_csv" <<'PY'
import csv, sys
with open(sys.argv[1], "w", newline="", encoding="utf-8") as f:
    out = csv.writer(f)
    out.writerow(["Title", "Created at", "Summary", "Private Notes", "Transcript"])
    out.writerow(["Hiring sync", "2024-03-04T09:00:00Z", "We will hire two engineers.", "ask about budget", ""])
    out.writerow(["Vendor call", "2024-03-05", "", "", "Ann: the contract renews in May."])
PY
press "File"
press "Import Granola CSV…" --role "menu item"
wait_for_names "Import Granola notes" "Choose CSV export…" "Done"
press "Choose CSV export…"
wait_for_names "Open" "Cancel"
a11y activate
keys ctrl+l
a11y write "$export_csv"
keys Return
wait_for_names "granola-export.csv · 2 notes · 0 already here" "Hiring sync" "Vendor call" "Import 2 new notes"
screenshot e2e-import-granola.png
press "Import 2 new notes"
wait_for_names "Imported 2 notes. No audio was present in the export." "Import 0 new notes"
wait_for_meetings 'sum(1 for m in meetings if m.get("externalImportSource") == "Granola CSV") == 2' \
  "the two Granola notes as meetings"
press "Done"
wait_gone "Import Granola notes"

stop_app
echo "app-import-center: watched recording imported and transcribed, two files imported, a duplicate imported as a copy, Granola notes imported; screenshots in $artifacts/e2e-import-*.png"
