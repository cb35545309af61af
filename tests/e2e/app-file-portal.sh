#!/usr/bin/env bash
# Every kind of file and folder prompt a person meets, answered by the desktop portal's file
# chooser (python3-dbusmock's, on the private bus from the start), on a fresh home, worked
# through the accessibility tree by the names a person reads. Each prompt is asked once of the
# portal, and what the app asked is read from the portal's log: the folder it opens in is the
# one last answered for the same purpose (the home the first time, never the folder the app was
# started in), a save suggests the file's name, a folder prompt asks for a folder; and the file
# or folder lands where the portal answered:
#   - a new meeting's "Add" → "Import audio…" takes a recording, twice (the second opening where
#     the first was found), and File → "Import Recordings…", whose files-and-folders panel the
#     portal cannot show, opens the app's own panel in that same folder;
#   - "Add" → "Attach file…" attaches a file, twice;
#   - File → Export → "PDF…" saves a PDF, twice, each into its own folder, and once more after
#     the last of them was removed;
#   - File → Export → "Export as Markdown…" writes the note into a chosen folder, twice, opening
#     where the last note went rather than where a PDF was saved, its prompt over the main window;
#   - Settings → Devices "Choose synced folder…" and Recording's watched "Choose folder…", each
#     twice: neither opens in, nor takes, the other's folder; and after a restart the watched
#     folder's prompt opens where the last run left it.
#   app-file-portal.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-file-portal.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-file-portal: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
library="$XDG_DATA_HOME/Nolt"

# The portal logs each request as one JSON line.
requests="$XDG_RUNTIME_DIR/portal-requests.jsonl"
: >"$requests"
portal=""
trap 'kill ${portal:+"$portal"} 2>/dev/null || true' EXIT
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/file_chooser_portal.py" \
  --parameters "{\"request_log\": \"$requests\"}" >"$XDG_RUNTIME_DIR/portal.out" 2>&1 &
portal=$!
gdbus wait --session --timeout 30 org.freedesktop.portal.Desktop || fail "no desktop portal"

# The portal's answer to the next request: PATH chosen.
portal_answers() {
  local uri
  uri="$(/usr/bin/python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1")"
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.portal.Mock.SetAnswer 0 "['$uri']" false >/dev/null || fail "the portal took no answer"
  asked_before="$(requests_made)"
}
requests_made() { wc -l <"$requests"; }
portal_asked_since() { [ "$(requests_made)" -gt "$1" ]; }

# Waits for the one request made since portal_answers and checks it was of KIND (save, open,
# files or folder) and opened in FOLDER; a save suggests NAME.
portal_was_asked() {
  local kind="$1" folder="$2" name="${3:-}" request
  wait_until "asked the portal for a $kind" portal_asked_since "$asked_before"
  [ "$(requests_made)" -eq $((asked_before + 1)) ] ||
    fail "one $kind prompt asked the portal more than once: $(tail -n +$((asked_before + 1)) "$requests")"
  request="$(tail -1 "$requests")"
  python3 -c '
import json, sys
kind, folder, name = sys.argv[1:]
request = json.loads(sys.stdin.read())
o = request["options"]
if kind == "save":
    asked = request["method"] == "SaveFile" and o.get("current_name") == name
else:
    asked = request["method"] == "OpenFile" and o.get("directory") == (kind == "folder") and o.get("multiple") == (kind == "files")
sys.exit(0 if asked and o.get("current_folder") == folder else 1)
' "$kind" "$folder" "$name" <<<"$request" ||
    fail "the $kind prompt asked the portal for $request, not a $kind in $folder${name:+ named $name}"
}

# Prints the recordings' SHA-256 sums or the attachments' names (FIELD "audio" or "attachments")
# of the meetings titled TITLE.
meeting_files() {
  /usr/bin/python3 - "$library" "$1" "$2" <<'PY'
import glob, json, sys
library, title, field = sys.argv[1:]
for path in glob.glob(library + "/meetings/*/meeting.json"):
    meeting = json.load(open(path))
    if meeting.get("title") == title:
        for item in meeting.get(field, []):
            print(item.get("sha256" if field == "audio" else "displayName", ""))
PY
}

# Whether a meeting titled $title lists VALUE among its FIELD (see meeting_files).
meeting_has() { meeting_files "$title" "$1" | grep -xF "$2" >/dev/null; }

# Folders of the person's own, where the portal finds and puts things.
recordings="$HOME/Recordings"
papers="$HOME/Papers"
mkdir -p "$recordings" "$papers" "$HOME/Exports" "$HOME/Reports" "$HOME/Vault" "$HOME/Second vault" \
  "$HOME/Synced" "$HOME/Other synced" "$HOME/Watched" "$HOME/Other watched"
[ "$PWD" != "$HOME" ] || fail "the test runs in the home, so a panel opening in the working folder would pass"
espeak-ng -v en-us -w "$recordings/budget-review.wav" "the budget review moves to friday" || fail "espeak-ng failed"
espeak-ng -v en-us -w "$recordings/standup.wav" "the standup moves to monday" || fail "espeak-ng failed"
printf 'Agenda: the budget.\n' >"$papers/agenda.txt"
printf 'Figures for the budget.\n' >"$papers/figures.txt"

start_app
press "Skip for now"
wait_for_names "Library"

# A recording imported into a new meeting (its title in $title), and later another into a second.
import_through_portal() {
  portal_answers "$1"
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "Start recording"
  press "Add"
  press "Import audio…" --role "menu item"
  portal_was_asked open "$2"
  wait_for_names "Saved recordings (1)"
  title="$(a11y text "Meeting title")"
  [ -n "$title" ] || fail "the new meeting shows no title"
  wait_until "kept $(basename "$1") in \"$title\"" meeting_has audio "$(sha256sum "$1" | cut -d' ' -f1)"
}
import_through_portal "$recordings/budget-review.wav" "$HOME"
screenshot e2e-file-portal-import.png

# The app's own panel for files and folders together opens where the recording was found.
open_import_panel
[ "$(a11y text "Location" --within "Nolt")" = "$recordings" ] ||
  fail "the import panel opened in $(a11y text "Location" --within "Nolt"), not $recordings"
press "Cancel" --within "Nolt"
wait_gone "$import_panel_message"

# Two files attached to the meeting, one prompt after the other.
attach_through_portal() {
  portal_answers "$1"
  press "Add"
  press "Attach file…" --role "menu item"
  portal_was_asked files "$2"
  wait_until "attached $(basename "$1") to \"$title\"" meeting_has attachments "$(basename "$1")"
}
attach_through_portal "$papers/agenda.txt" "$HOME"
attach_through_portal "$papers/figures.txt" "$papers"
wait_for_names "agenda.txt" "figures.txt"
screenshot e2e-file-portal-attached.png

# Two PDFs, the second opening in the first one's folder, both under the suggested name.
suggested="$(date +%F) $title.pdf"
export_pdf_through_portal() {
  portal_answers "$1"
  press "File"
  press "Export" --role "menu item"
  press "PDF…" --role "menu item"
  portal_was_asked save "$2" "$suggested"
  wait_for_names "Exported “⁨$title⁩”" "Done"
  press "Done"
  wait_gone "Show in Files"
  pdfinfo "$1" | grep -E "^Pages: +[0-9]+$" >/dev/null || fail "no PDF where the portal chose: $(ls "$(dirname "$1")")"
}
export_pdf_through_portal "$HOME/Exports/$suggested" "$HOME"
export_pdf_through_portal "$HOME/Reports/Budget.pdf" "$HOME/Exports"
# The last folder removed meanwhile: the next opens in the home rather than where nothing is.
rm -r "$HOME/Reports"
export_pdf_through_portal "$HOME/Exports/Budget again.pdf" "$HOME"

# Two Markdown exports, each into the folder the portal chose; the first opens in the home, not
# where the PDFs went.
export_markdown_through_portal() {
  portal_answers "$1"
  press "File"
  press "Export" --role "menu item"
  press "Export as Markdown…" --role "menu item"
  wait_for_names "Include transcript" "Choose Folder…"
  press "Choose Folder…"
  portal_was_asked folder "$2"
  # Over the main window and modal to it, so the window takes no second press meanwhile.
  parent="$(tail -1 "$requests" | python3 -c 'import json, sys; print(json.load(sys.stdin)["parent"])')"
  [ "$parent" = "x11:$(printf '%x' "$(main_window)")" ] ||
    fail "the folder prompt named the window \"$parent\" as its parent, not the main window $(main_window)"
  wait_for_names "Exported “⁨$title⁩”" "Done"
  press "Done"
  wait_gone "Show in Files"
  ls "$1"/*"$title.md" >/dev/null 2>&1 || fail "no note in $1: $(ls -R "$1" | sed -n 1,20p)"
}
export_markdown_through_portal "$HOME/Vault" "$HOME"
export_markdown_through_portal "$HOME/Second vault" "$HOME/Vault"
! ls "$HOME/Exports" | grep -v '\.pdf$' >/dev/null || fail "a Markdown export wrote into the PDFs' folder: $(ls "$HOME/Exports")"

# The second meeting's recording opens where the first was found.
import_through_portal "$recordings/standup.wav" "$recordings"

# Two folder prompts of Settings, each asked twice; neither gets the other's folder.
open_settings_tab "Devices"
choose_synced() {
  portal_answers "$1"
  wait_for_names "Encrypted cloud handoff" "Choose synced folder…"
  press "Choose synced folder…"
  portal_was_asked folder "$2"
  wait_for_names "$1"
}
choose_watched() {
  portal_answers "$1"
  wait_for_names "Import recordings" "Choose folder…" --hidden
  press "Choose folder…" --hidden
  portal_was_asked folder "$2"
  # The tab shows a folder in the home as "~/…".
  wait_for_names "~${1#"$HOME"}" --hidden
}
choose_synced "$HOME/Synced" "$HOME"
settings_tab "Recording"
choose_watched "$HOME/Watched" "$HOME"
screenshot e2e-file-portal-watched.png
settings_tab "Devices"
wait_for_names "$HOME/Synced"
choose_synced "$HOME/Other synced" "$HOME/Synced"
settings_tab "Recording"
wait_for_names "~/Watched" --hidden
choose_watched "$HOME/Other watched" "$HOME/Watched"
settings_tab "Devices"
wait_for_names "$HOME/Other synced"
screenshot e2e-file-portal-synced.png
close_settings
stop_app

# The next run's prompt opens where the last run left its purpose.
start_app
wait_for_names "Library"
open_settings_tab "Recording"
choose_watched "$HOME/Watched" "$HOME/Other watched"
close_settings
stop_app
echo "app-file-portal: imports, attachments, PDFs, Markdown and Settings folders through the portal;" \
  "screenshots in $artifacts/e2e-file-portal-*.png"
