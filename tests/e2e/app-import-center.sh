#!/usr/bin/env bash
# Recordings brought in as a person does it, on a fresh home with nothing written by the test
# before nolt starts, worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), Settings → Recording, whose import captions name Zoom's
#     recording folders, → "Choose folder…" with a folder gone to and clicked in the app's panel,
#     and "Transcribe and write notes for imported recordings automatically" switched on; both
#     are kept in local/import-preferences.json;
#   - a recording moved into that folder while a meeting of the person's is open becomes a meeting
#     by itself, which PocketSphinx transcribes on its own; the open meeting stays open and the
#     list marks the new one "New from watched folder", whose row opens it with its first passage;
#   - a Zoom local recording folder (an M4A and its captions) moved in becomes one meeting named
#     after its topic; a WAV sox is still writing there is imported once, whole, when it is done;
#   - File → "Import Recordings…" brings in a WAV and an MP3, one after the other (each path typed
#     into the panel's location field), each a meeting of its own;
#   - the first of them chosen again shows "Already imported in “…”" in the progress panel, and
#     "Import a copy" makes a second meeting of it;
#   - a Zoom recording folder gone to and picked in that panel, whole, becomes one meeting named
#     after its topic;
#   - File → "Import Granola CSV…" previews a CSV the test wrote with python3's csv module
#     ("2 notes · 0 already here"), naming the date it could not read, and "Import 2 new notes"
#     makes their meetings, without audio, the one dated without seconds on its day;
#   - the imported meetings read back through the built nolt-mcp, as an assistant reads them.
# Screenshots of the settings section, the progress panel and the Granola sheet go to the
# artifacts.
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

wait_for_meetings() { wait_until "showed $2 in the meeting files" meetings_say "$1"; }

# Prints the meeting titled TITLE as nolt-mcp's get_meeting gives it (transcript included),
# spoken to over its standard input and output as an assistant client does.
mcp_meeting() {
  /usr/bin/python3 - "$(dirname "$nolt")/nolt-mcp" "$library" "$1" <<'PY'
import glob, json, os, subprocess, sys
helper, library, title = sys.argv[1:]
found = [os.path.basename(os.path.dirname(path)) for path in glob.glob(library + "/meetings/*/meeting.json")
         if json.load(open(path))["title"] == title]
server = subprocess.Popen([helper, "--library", library, "--read-only"], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, text=True)
def call(message):
    server.stdin.write(json.dumps(message) + "\n")
    server.stdin.flush()
    return json.loads(server.stdout.readline()) if "id" in message else None
call({"jsonrpc": "2.0", "id": 1, "method": "initialize",
      "params": {"protocolVersion": "2025-06-18", "capabilities": {}, "clientInfo": {"name": "e2e", "version": "1"}}})
call({"jsonrpc": "2.0", "method": "notifications/initialized"})
answer = call({"jsonrpc": "2.0", "id": 2, "method": "tools/call",
               "params": {"name": "get_meeting", "arguments": {"id": found[0], "include_transcript": True}}})
server.stdin.close()
server.wait()
print(answer["result"]["content"][0]["text"])
PY
}

speak() { espeak-ng -v en-us -w "$2" "$1" || fail "espeak-ng failed"; }

start_app
press "Skip for now"
wait_for_names "Library"

# The watched folder and automatic processing, from the Recording tab.
watched="$XDG_RUNTIME_DIR/Watched recordings"
mkdir -p "$watched"
open_settings_tab "Recording"
# The section comes last in the tab, below the fold of a small screen: it is found, not scrolled to.
wait_for_names "Import recordings" "Choose folder…" "No folder chosen" --hidden
# Its captions say what the watch takes and what a drop takes, Zoom's recording folders among them.
a11y wait-prefix "New audio or video files and Zoom recording folders are imported once they stop changing." --hidden
a11y wait-prefix "Drop files on the meeting list to create meetings, or on an open meeting to add a recording. Zoom: drop a folder from Documents/Zoom." --hidden
press "Choose folder…" --hidden
a11y wait "Watch folder" "Cancel" --within "Settings"
pick_in_file_panel "Settings" "$watched" "Watch folder"
wait_for_names "$watched" --hidden
# Below the fold of the Recording tab: pressed where it lies.
press "Transcribe and write notes for imported recordings automatically" --hidden
preferences="$library/local/import-preferences.json"
wait_until "saved the import preferences" grep -q '"processAfterImport":true' "$preferences"
grep -q '"watchEnabled":true' "$preferences" || fail "watching is not on: $(cat "$preferences")"
screenshot e2e-import-settings.png
keys Escape
wait_gone "Settings sections"

# A recording saved into the folder, written aside and moved in whole, while the person reads a
# meeting of their own.
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
type_into "Meeting title" "Planning notes"
speak "the standup moves to half past nine on monday" "$XDG_RUNTIME_DIR/standup.wav"
mv "$XDG_RUNTIME_DIR/standup.wav" "$watched/Standup.wav"
wait_for_meetings 'any(m["title"] == "Standup" and m["audio"] for m in meetings)' "the watched recording as a meeting"
wait_for_meetings 'any(m["title"] == "Standup" and m.get("transcriptSegments") for m in meetings)' \
  "the watched recording transcribed on its own"
passage="$(/usr/bin/python3 -c 'import glob, json, sys
for path in glob.glob(sys.argv[1] + "/meetings/*/meeting.json"):
    m = json.load(open(path))
    if m["title"] == "Standup": print(m["transcriptSegments"][0]["text"])' "$library")"
# The import leaves the meeting being read open and says in the list that it came; its row
# opens it, whose transcript shows the passage.
arrival_row "⁨Standup⁩, " "New from watched folder" "Planning notes"
screenshot e2e-import-arrival.png
press "$arrival"
wait_for_names "$passage"
wait_gone "$arrival"

# A Zoom local recording folder, laid out as Zoom saves it, moved in whole.
zoom="$XDG_RUNTIME_DIR/2024-01-02 10.15.30 Weekly sync 98765432101"
mkdir -p "$zoom"
speak "the launch slips to friday" "$XDG_RUNTIME_DIR/zoom.wav"
ffmpeg -loglevel error -i "$XDG_RUNTIME_DIR/zoom.wav" -c:a aac "$zoom/audio_only.m4a" || fail "ffmpeg failed"
printf 'WEBVTT\n\n00:00:00.000 --> 00:00:02.000\nThe launch slips to Friday.\n' >"$zoom/closed_caption.vtt"
mv "$zoom" "$watched/"
wait_for_meetings 'any(m["title"] == "Weekly sync" and len(m["audio"]) == 1 for m in meetings)' "the Zoom folder as a meeting"

# A recording still being written: sox writes it into the folder as its input trickles in over
# about 10 s; it is imported once, whole, after it stops growing.
speak "the quarterly planning session covers hiring, the budget for next year, the office move in spring, \
and the launch dates for both products, so please bring your numbers and your questions" "$XDG_RUNTIME_DIR/long.wav"
/usr/bin/python3 -c 'import sys, time
data = open(sys.argv[1], "rb").read()
step = len(data) // 10 + 1
for at in range(0, len(data), step):
    sys.stdout.buffer.write(data[at:at + step]); sys.stdout.buffer.flush(); time.sleep(1)' "$XDG_RUNTIME_DIR/long.wav" |
  sox -q -t wav - "$watched/Planning.wav" || fail "sox failed"
seconds="$(/usr/bin/python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())' "$XDG_RUNTIME_DIR/long.wav")"
whole="any(m['title'] == 'Planning' and abs(m['audio'][0].get('durationSeconds', 0) - $seconds) < 0.5 for m in meetings)"
wait_for_meetings "$whole" "the written recording, whole"
sleep 8
meetings_say 'sum(m["title"] == "Planning" for m in meetings) == 1' || fail "the growing recording was imported more than once"

# The finished import's "Open" leaves the panel before the open panel's own "Open" is awaited.
wait_gone "Open"

# Two recordings through "Import Recordings…".
speak "the budget review is on thursday" "$XDG_RUNTIME_DIR/Budget review.wav"
speak "the design critique starts at noon" "$XDG_RUNTIME_DIR/critique.wav"
ffmpeg -loglevel error -i "$XDG_RUNTIME_DIR/critique.wav" "$XDG_RUNTIME_DIR/Design critique.mp3" || fail "ffmpeg failed"
import_recordings "$XDG_RUNTIME_DIR/Budget review.wav"
wait_for_meetings 'any(m["title"] == "Budget review" and m["audio"] for m in meetings)' "the first chosen recording"
wait_gone "Open"
import_recordings "$XDG_RUNTIME_DIR/Design critique.mp3"
wait_for_meetings 'any(m["title"] == "Design critique" and m["audio"] for m in meetings)' "the second chosen recording"
wait_gone "Open"

# The same recording again: a duplicate naming its meeting, then imported as a copy.
import_recordings "$XDG_RUNTIME_DIR/Budget review.wav"
wait_for_names "Already imported in “⁨Budget review⁩”." "Open meeting" "Import a copy"
screenshot e2e-import-duplicate.png
press "Import a copy"
wait_for_meetings 'sum(m["title"] == "Budget review" and bool(m["audio"]) for m in meetings) == 2' \
  "the copy as a second meeting"

# A Zoom recording folder picked in the open panel, as it is, becomes one meeting named after
# its topic.
wait_gone "Import a copy"
picked="$XDG_RUNTIME_DIR/2024-01-03 09.00.00 Design review 12345678902"
mkdir -p "$picked"
speak "the new onboarding flow ships next week" "$XDG_RUNTIME_DIR/review.wav"
ffmpeg -loglevel error -i "$XDG_RUNTIME_DIR/review.wav" -c:a aac "$picked/audio_only.m4a" || fail "ffmpeg failed"
open_import_panel
pick_in_file_panel "Nolt" "$picked" "Import"
wait_gone "$import_panel_message"
wait_for_meetings 'any(m["title"] == "Design review" and len(m["audio"]) == 1 for m in meetings)' \
  "the Zoom folder picked in the panel as a meeting"

# A Granola export the test wrote, previewed and imported.
export="$XDG_RUNTIME_DIR/granola.csv"
/usr/bin/python3 - "$export" <<'PY'
import csv, sys
with open(sys.argv[1], "w", newline="", encoding="utf-8") as f:
    writer = csv.writer(f)
    writer.writerow(["Title", "Created at", "Summary", "Private notes", "Transcript"])
    writer.writerow(["Vendor call", "2024-01-02 10:15", "We chose the second vendor, for its support.",
                     "ask about, support", "Ann: which vendor?\nBob: the second"])
    writer.writerow(["Board prep", "30/12/2026", "Slides by Friday.", "", ""])
PY
press "File"
press "Import Granola CSV…" --role "menu item"
wait_for_names "Import Granola notes" "Choose CSV export…"
press "Choose CSV export…"
wait_for_names "Open" "Cancel"
a11y activate
keys ctrl+l
a11y write "$export"
keys Return
# A date without seconds is read; one that cannot be read is named before the import.
wait_for_names "⁨granola.csv⁩ · 2 notes · 0 already here" "Vendor call" "Board prep" "Import 2 new notes" \
  "The date “⁨30/12/2026⁩” of “⁨Board prep⁩” could not be read, so that note is dated when it is imported."
screenshot e2e-import-granola.png
press "Import 2 new notes"
wait_for_names "Imported 2 notes. No audio was present in the export." "Import 0 new notes"
wait_gone "The date “⁨30/12/2026⁩” of “⁨Board prep⁩” could not be read, so that note is dated when it is imported."
# Dated 2 January 2024 (seconds since 2001), whatever the test's time zone.
wait_for_meetings 'any(m["title"] == "Vendor call" and not m["audio"] and m.get("externalImportSource") == "Granola CSV"
                       and 725_760_000 < m["createdAt"] < 725_932_800 for m in meetings)' "the Granola note as a meeting"
press "Done"
wait_gone "Import Granola notes"

# What an assistant reads of the imports.
read_back="$(mcp_meeting "Standup")" || fail "nolt-mcp could not read the watched recording's meeting"
case "$read_back" in *Standup*"$passage"*) ;; *) fail "nolt-mcp read the watched recording as: $read_back" ;; esac
read_back="$(mcp_meeting "Vendor call")" || fail "nolt-mcp could not read the Granola meeting"
case "$read_back" in *"We chose the second vendor"*) ;; *) fail "nolt-mcp read the Granola meeting as: $read_back" ;; esac

stop_app
echo "app-import-center: watched, chosen, duplicate and Granola imports done; screenshots in $artifacts/e2e-import-*.png"
