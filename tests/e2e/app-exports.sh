#!/usr/bin/env bash
# A meeting carried out of the library as a person does it, on a fresh home with nothing written
# by the test before nolt starts, worked through the accessibility tree by the names a person
# reads:
#   - past the welcome ("Skip for now"), a spoken recording imported with File → "Import
#     Recordings…" becomes a meeting, and "Process audio" transcribes it and writes its notes
#     through a loopback OpenAI whose key the AI & cost tab keeps in a private keyring;
#   - File → Export → "Export as Markdown…", its three switches kept on and "Choose Folder…", with
#     the vault gone to and picked in the app's file panel as a person does, writes the meeting's
#     note, which pandoc reads (front matter, transcript), and its recording beside it; the alert
#     says "Exported “…”" with "Show in Files" and "Done";
#   - the meeting's "More" → "Export as Markdown…" again says the note is already up to date, and
#     after the note is edited in the folder a new copy is written beside it;
#   - File → Export → "PDF…", "Word (.docx)…", "Subtitles (SRT)…" and "Subtitles (VTT)…", each
#     with its folder gone to in the save panel (the first one opens in the home folder, the
#     others where the last was saved), a name typed and Return (the PDF's without ".pdf", which
#     the panel's filter adds), save files that pdfinfo and
#     pdftotext, pandoc and ffprobe read (the Word file's parts dated today);
#   - the demo meeting's "Confirmed Notes Package…" from File → Export writes its README, notes
#     (pandoc, pdfinfo, and pdftotext reading its title once on the first page) and one clip per
#     confirmed statement (ffprobe), and again from the meeting's "More" menu, which holds every
#     export. (The save panel opens an existing folder rather than returning it, so replacing a
#     package is left to the unit tests.)
#   - with the desktop portal's file chooser on the bus (python3-dbusmock), "PDF…" saves where
#     the portal's answer says, with ".pdf" added to the name it gave without one.
#   app-exports.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-exports.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-exports: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

# The notes are written by a loopback OpenAI whose key is kept in a private keyring.
keyring=""
provider_pid=""
portal=""
trap 'kill ${keyring:+"$keyring"} ${provider_pid:+"$provider_pid"} ${portal:+"$portal"} 2>/dev/null || true' EXIT
start_keyring
/usr/bin/python3 "$here/openai-provider.py" "$XDG_RUNTIME_DIR/provider-requests.txt" sk-e2e-exports \
  "## Summary"$'\n'"- The budget review moves to Friday." >"$XDG_RUNTIME_DIR/provider.port" &
provider_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/provider.port" "provider"
export OPENAI_BASE_URL="http://127.0.0.1:$port/v1"

start_app
press "Skip for now"
wait_for_names "Library"

open_settings_tab "AI & cost"
press "Use an API key"
press "OpenAI" --within "Provider"
a11y activate "Settings"
type_into "OpenAI API key" "sk-e2e-exports"
press "Check key"
wait_for_names "Key works. 2 models available."
press "Use OpenAI for notes"
wait_for_names "Writing your notes"
keys Escape
wait_gone "Settings sections"

voice="$XDG_RUNTIME_DIR/budget-review.wav"
espeak-ng -v en-us -w "$voice" "the budget review moves to friday" || fail "espeak-ng failed"
import_recordings "$voice"
wait_for_names "All meetings, 1 meeting"
meeting="$(a11y names | grep '^⁨budget-review⁩, ' | sed -n 1p || true)"
[ -n "$meeting" ] || fail "the imported recording never became a meeting row in the library"
press "$meeting"
wait_for_names "Saved recordings (1)"
press "Process audio"
wait_for_names "Summary"

# Keeps the three switches of what each note includes, as they start (all on), and chooses the
# vault in the folder panel that opens next over the main window: gone to and clicked, then
# taken with the panel's button ("Export" unless named).
choose_folder() {
  wait_for_names "Include audio (copied beside each note, linked from timestamps)" "Include attachments" "Include transcript"
  [ -z "${sheet_shot:-}" ] || screenshot "$sheet_shot"
  sheet_shot=""
  press "Choose Folder…"
  wait_gone "Include transcript"
  a11y wait "Cancel" --within "Nolt"
  pick_in_file_panel "Nolt" "$vault" "${1:-Export}"
}

# After an export's alert is closed, nothing more is asked: one press, one panel, one export.
nothing_more_asked() {
  ! a11y names | grep -x -e "Parent Folder" -e "Include transcript" >/dev/null ||
    fail "another panel came up after the export: $(a11y names | sed -n 1,12p)"
}

# The person's own folders, where the panels open.
files="$HOME/Exports"
vault="$files/Vault"
mkdir -p "$vault"
press "File"
press "Export" --role "menu item"
wait_for_names "Export as Markdown…" "Export All as Markdown…"
screenshot e2e-exports-file-menu.png
press "Export as Markdown…" --role "menu item"
sheet_shot=e2e-exports-markdown-options.png
choose_folder
wait_for_names "Exported “⁨budget-review⁩”" "Show in Files" "Done"
screenshot e2e-exports-markdown-done.png
press "Done"
wait_gone "Show in Files"
nothing_more_asked

note="$(ls "$vault"/*budget-review.md 2>/dev/null | sed -n 1p)"
[ -n "$note" ] || fail "no note in $vault: $(ls -R "$vault" | sed -n 1,20p)"
json="$XDG_RUNTIME_DIR/note.json"
pandoc -f markdown -t json "$note" >"$json" || fail "pandoc could not read $note"
python3 - "$json" <<'PY' || fail "the note pandoc read is not the meeting's: $(head -40 "$note")"
import json, sys
doc = json.load(open(sys.argv[1]))
def text(value):
    if isinstance(value, list): return "".join(text(v) for v in value)
    if isinstance(value, dict):
        if value.get("t") == "Str": return value["c"]
        if value.get("t") in ("Space", "SoftBreak"): return " "
        return text(value.get("c", []))
    return ""
meta = doc["meta"]
assert text(meta["title"]) == "budget-review", meta["title"]
assert len(text(meta["nolt_id"])) == 36
assert text(meta["nolt_content_hash"]).startswith("sha256:")
headers = [text(b["c"][2]) for b in doc["blocks"] if b["t"] == "Header"]
for wanted in ("Enhanced notes", "Transcript", "Recordings"):
    assert wanted in headers, headers
assert headers[0] == "budget-review", headers
assert "budget review" in text(doc["blocks"]).lower()
PY
stem="${note%.md}"
ls "$stem/audio/"* >/dev/null 2>&1 || fail "the recording was not copied beside the note: $(ls -R "$vault")"

# Again from the meeting's own menu: nothing changed, nothing written.
press "More"
press "Export as Markdown…" --role "menu item"
choose_folder
wait_for_names "“⁨budget-review⁩” is already up to date" "Done"
press "Done"
wait_gone "Show in Files"
nothing_more_asked

# An edit in the folder is kept; the export writes a new copy beside it.
printf '\nMy own line.\n' >>"$note"
press "File"
press "Export" --role "menu item"
press "Export as Markdown…" --role "menu item"
choose_folder
wait_for_names "Exported a new copy of “⁨budget-review⁩”" "Done"
screenshot e2e-exports-markdown-edited.png
press "Done"
wait_gone "Show in Files"
grep -q "My own line." "$note" || fail "the edited note was changed"
[ -f "$stem (2).md" ] || fail "no new copy beside the edited note: $(ls "$vault")"

# The file forms from File → Export, each saved as a person does: the folder gone to in the save
# panel, the name typed and Return. The first panel opens in the home folder, the later ones
# where the last file was saved.
save_as() {
  press "File"
  press "Export" --role "menu item"
  press "$1" --role "menu item"
  a11y wait "Cancel" "File name" --within "Nolt"
  [ "$(a11y text "Location" --within "Nolt")" = "$3" ] || fail "the save panel opened in $(a11y text "Location" --within "Nolt"), not $3"
  [ -z "${4:-}" ] || screenshot "$4"
  save_in_file_panel "Nolt" "$(dirname "$2")" "$(basename "$2")"
  wait_for_names "Exported “⁨budget-review⁩”" "Done"
}
press "File"
press "Export" --role "menu item"
wait_for_names "PDF…" "Word (.docx)…" "Subtitles (SRT)…" "Subtitles (VTT)…"
screenshot e2e-exports-export-menu.png
keys Escape
keys Escape
# The name typed without its extension is saved with the one the panel's "PDF" filter shows.
save_as "PDF…" "$files/budget-review" "$HOME" e2e-exports-pdf-panel.png
screenshot e2e-exports-pdf-done.png
press "Done"
wait_gone "Show in Files"
[ ! -e "$files/budget-review" ] || fail "the PDF was saved without its extension: $(ls "$files")"
pdfinfo "$files/budget-review.pdf" | grep -E "^Pages: +1$" >/dev/null || fail "pdfinfo does not read a one-page PDF: $(pdfinfo "$files/budget-review.pdf" 2>&1)"
pdftotext -layout "$files/budget-review.pdf" - | grep -E "Generated by Nolt +Page 1 of 1" >/dev/null || fail "the PDF has no footer"
pdftoppm -r 60 -png -singlefile "$files/budget-review.pdf" "$artifacts/e2e-exports-pdf-page"
save_as "Word (.docx)…" "$files/budget-review.docx" "$files"
press "Done"
wait_gone "Show in Files"
pandoc -s -f docx -t markdown "$files/budget-review.docx" | grep "budget-review" >/dev/null || fail "pandoc does not read the Word document"
/usr/bin/python3 -c 'import datetime, sys, zipfile
today = datetime.date.today().timetuple()[:3]
assert all(entry.date_time[:3] == today for entry in zipfile.ZipFile(sys.argv[1]).infolist())' "$files/budget-review.docx" ||
  fail "the Word document's parts are not dated today"
save_as "Subtitles (SRT)…" "$files/budget-review.srt" "$files"
press "Done"
[ "$(ffprobe -v error -show_entries stream=codec_name -of default=noprint_wrappers=1:nokey=1 "$files/budget-review.srt")" = subrip ] ||
  fail "ffprobe does not read the subtitles: $(cat "$files/budget-review.srt")"
wait_gone "Show in Files"
save_as "Subtitles (VTT)…" "$files/budget-review.vtt" "$files"
press "Done"
wait_gone "Show in Files"
[ "$(ffprobe -v error -show_entries stream=codec_name -of default=noprint_wrappers=1:nokey=1 "$files/budget-review.vtt")" = webvtt ] ||
  fail "ffprobe does not read the WebVTT subtitles: $(cat "$files/budget-review.vtt")"

# The demo meeting's two confirmed statements as a package, from File → Export under the name
# the save panel suggests, and from the meeting's own menu under a typed name.
# Accepts the save panel the last command opened: the typed folder, else the name it suggests.
name_package() {
  a11y wait "Cancel" --within "Nolt"
  if [ -n "${1:-}" ]; then
    a11y activate "Nolt"
    keys ctrl+l
    a11y write "$1"
    keys Return
  else
    press "Export" --role "push button"
  fi
  wait_for_name_starting "Exported confirmed notes for “⁨Demo"
  wait_for_name_starting "2 confirmed statements with 2 clips; "
}
check_package() {
  package="$1"
  [ "$(head -1 "$package/README.txt")" = "Nolt confirmed notes package" ] || fail "no README with the mark: $(ls -R "$package")"
  grep -q "2 clips." "$package/README.txt" || fail "the README does not count two clips: $(cat "$package/README.txt")"
  pandoc -f markdown -t plain "$package/notes.md" | grep "Confirmed" >/dev/null || fail "pandoc does not read notes.md"
  pdfinfo "$package/notes.pdf" | grep -E "^Pages: +[0-9]+$" >/dev/null || fail "pdfinfo does not read notes.pdf"
  # The first page shows the meeting's title and date once, above the notes, not again in a header.
  first_page="$(pdftotext -f 1 -l 1 -layout "$package/notes.pdf" -)"
  [ "$(grep -c -F "Demo: Product launch sync" <<<"$first_page")" = 1 ] ||
    fail "the first page of notes.pdf does not show its title once: $first_page"
  local clips=("$package"/clips/*.m4a)
  [ "${#clips[@]}" = 2 ] || fail "the package does not hold two clips: $(ls "$package/clips")"
  for clip in "${clips[@]}"; do
    length="$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$clip")"
    awk -v l="$length" 'BEGIN { exit !(l > 2) }' || fail "ffprobe reads no passage with its context in $clip ($length s)"
  done
  ! ls -a "$files" | grep "^\.nolt-package-" >/dev/null || fail "a staging folder was left: $(ls -a "$files")"
}
open_demo_meeting
wait_for_names "Review and share" "Decision, confirmed: ⁨A failed payment must show a clear recovery message.⁩"
press "File"
press "Export" --role "menu item"
wait_for_names "Confirmed Notes Package…"
screenshot e2e-exports-package-menu.png
press "Confirmed Notes Package…" --role "menu item"
name_package
screenshot e2e-exports-package-done.png
press "Done"
wait_gone "Show in Files"
suggested="$(ls -d "$files"/*" confirmed notes" 2>/dev/null | sed -n 1p)"
[ -n "$suggested" ] || fail "no package folder named as the panel suggested: $(ls "$files")"
check_package "$suggested"

press "More"
wait_for_names "Export as Markdown…" "PDF…" "Word (.docx)…" "Subtitles (SRT)…" "Subtitles (VTT)…" "Confirmed Notes Package…"
screenshot e2e-exports-meeting-menu.png
press "Confirmed Notes Package…" --role "menu item"
name_package "$files/Shared package"
press "Done"
wait_gone "Show in Files"
check_package "$files/Shared package"

# The desktop portal's file chooser, once on the bus, is asked instead of the app's panel.
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/file_chooser_portal.py" \
  >"$XDG_RUNTIME_DIR/portal.out" 2>&1 &
portal=$!
gdbus wait --session --timeout 30 org.freedesktop.portal.Desktop || fail "no desktop portal"
gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.portal.Mock.SetAnswer 0 "['file://$files/From%20portal']" false >/dev/null ||
  fail "the portal took no answer"
press "File"
press "Export" --role "menu item"
press "PDF…" --role "menu item"
wait_for_name_starting "Exported “⁨Demo"
press "Done"
wait_gone "Show in Files"
# The portal's name came without an extension: it is saved with the PDF filter's.
pdfinfo "$files/From portal.pdf" | grep -E "^Pages: +[0-9]+$" >/dev/null || fail "no PDF where the portal chose: $(ls "$files")"

stop_app
echo "app-exports: Markdown, PDF, Word, SRT, WebVTT and the confirmed notes package written and read back; screenshots in $artifacts/e2e-exports-*.png"
