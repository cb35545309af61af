#!/usr/bin/env bash
# Audio retention, the Storage tab and a library backup as a person meets them, on a fresh home
# with nothing written by the test before nolt starts, worked through the accessibility tree by
# the names a person reads:
#   - past the welcome ("Skip for now"), Settings → "Privacy": "Audio recordings" set to "Delete
#     after notes are written" and "Save settings";
#   - a writer set up in the app (an OpenAI key, checked against a loopback server that plays
#     OpenAI, kept in gnome-keyring), and the "AI cost" section's monthly budget saved (the key
#     panel offers no second budget field here); a recording imported into a new meeting is
#     transcribed on this computer, its notes are written, and its audio is deleted;
#   - Settings → "Storage" shows "Recently deleted audio (1)"; "Reveal library in file manager"
#     asks the file manager (a python3-dbusmock org.freedesktop.FileManager1) to show the library
#     selected; "Manage storage…" lists the meeting;
#   - File → "Back Up Library…" into a new folder; a second import; File → "Restore from
#     Backup…", confirmed: nolt starts again and shows the backed-up library alone.
#   app-storage-retention.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-storage-retention.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-storage-retention: $*" >&2; [ -f "$log" ] && tail -80 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120
library="$XDG_DATA_HOME/Nolt"

keyring=""
file_manager=""
provider_pid=""
trap 'kill ${keyring:+"$keyring"} ${file_manager:+"$file_manager"} ${provider_pid:+"$provider_pid"} 2>/dev/null || true' EXIT
start_keyring
# A file manager on the session bus that only notes what it was asked to show.
/usr/bin/python3 -m dbusmock --session --template "$here/../support/services/dbusmock/file_manager.py" \
  >"$XDG_RUNTIME_DIR/file-manager.out" 2>&1 &
file_manager=$!
gdbus wait --session --timeout 30 org.freedesktop.FileManager1 || fail "no file manager on the session bus"
requests="$XDG_RUNTIME_DIR/provider-requests.txt"
/usr/bin/python3 "$here/openai-provider.py" "$requests" sk-e2e-retention \
  "## Summary"$'\n'"- The standup moves to half past nine on Monday." >"$XDG_RUNTIME_DIR/provider.port" &
provider_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/provider.port" "provider"
export OPENAI_BASE_URL="http://127.0.0.1:$port/v1"

# Ends with 0 when the Python CONDITION over the library's meeting files (`meetings`) holds.
meetings_hold() {
  /usr/bin/python3 - "$library" "$1" <<'PY'
import glob, json, sys
library, condition = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    sys.exit(0 if eval(condition) else 1)
except (OSError, ValueError, KeyError, AttributeError):
    sys.exit(1)
PY
}
audio_gone='len(meetings) == 1 and all(a.get("removedAt") for a in meetings[0].get("audio", []))'

start_app
press "Skip for now"
wait_for_names "Library"

# The rule, chosen in the Privacy tab and saved.
open_settings_tab "Privacy"
# The picker is worked from the keyboard: its third entry.
a11y focus "Audio recordings" --role "combo box"
keys Down Down
wait_for_name_starting "Applies to each meeting as its notes are written."
screenshot e2e-retention-privacy.png
press "Save settings"
wait_for_names "Saved"

# The writer: an OpenAI key, checked and used for notes.
settings_tab "AI & cost"
press "Use an API key"
press "OpenAI" --within "Provider"
a11y activate "Settings"
type_into "OpenAI API key" "sk-e2e-retention"
press "Check key"
wait_for_names "Key works. 2 models available."
press "Use OpenAI for notes"
wait_for_names "Writing your notes"
# One control for the budget here: the key panel leaves it to the "AI cost" section below.
wait_gone "Monthly budget in US dollars"
screenshot e2e-cost-key-panel.png
# The month's spending, and a budget for paid calls on the draft, below the chooser: the tab is
# scrolled with the mouse wheel.
xdotool mousemove 380 400 click --repeat 15 --delay 50 5
wait_for_names "This month: ~\$0.00 (estimate from your rates)" "Monthly budget for paid API calls"
press "Monthly budget for paid API calls"
wait_for_names "USD per month"
press "Save settings"
wait_for_names "Saved" "This month: ~\$0.00 (estimate from your rates) of your \$10.00 budget (0%)"
screenshot e2e-cost-section.png
keys Escape
wait_gone "Settings sections"

# An imported recording: its notes are written, then its audio goes.
process_spoken_standup
wait_until "deleted the meeting's audio after its notes" meetings_hold "$audio_gone"
grep -q '"reason":"afterProcessing"' "$library/local/retention-ledger.json" || fail "no ledger entry for the deletion"
title="$(/usr/bin/python3 -c 'import glob, json, sys; print(json.load(open(glob.glob(sys.argv[1] + "/meetings/*/meeting.json")[0]))["title"])' "$library")"

# The Storage tab and its manager; the meeting shown has an "Edit" button of its own.
press "Edit" --role "menu bar"
press "Settings…" --role "menu item"
settings_tab "Storage"
wait_for_names "Recently deleted audio (1)" "Manage storage…" "Reveal library in file manager"
wait_for_name_starting "Free on this disk "
screenshot e2e-storage-tab.png
# The library shown selected in the file manager.
press "Reveal library in file manager"
shown_library() {
  local calls
  calls="$(gdbus call --session --dest org.freedesktop.FileManager1 --object-path /org/freedesktop/FileManager1 \
    --method org.freedesktop.DBus.Mock.GetCalls)"
  case "$calls" in *"'ShowItems'"*"'file://$library'"*) return 0 ;; *) return 1 ;; esac
}
wait_until "asked the file manager to show the library" shown_library
press "Manage storage…"
wait_for_names "Delete audio for selected…" "Done" "$title"
screenshot e2e-storage-manager.png
press "Done"
wait_gone "Delete audio for selected…"
keys Escape
wait_gone "Settings sections"

# The backup, from the File menu into a new folder.
backup="$XDG_RUNTIME_DIR/Retention backup"
press "File"
press "Back Up Library…" --role "menu item"
a11y wait "Back Up Library" "Cancel"
a11y activate
keys ctrl+l
a11y write "$backup"
keys Return
wait_for_log '"event":"backup.finished"'
a11y wait "Backup complete" "Done"
[ -f "$backup/manifest.json" ] || fail "no backup in $backup"
press "Done"
wait_gone "Backup complete"

# A second meeting, which the restore takes away.
voice="$XDG_RUNTIME_DIR/budget-review.wav"
espeak-ng -v en-us -w "$voice" "the budget review moves to friday" || fail "espeak-ng failed"
import_recordings "$voice"
wait_until "imported the second recording" meetings_hold 'len(meetings) == 2'

press "File"
press "Restore from Backup…" --role "menu item"
a11y wait "Restore from Backup" "Cancel"
a11y activate
keys ctrl+l
a11y write "$XDG_RUNTIME_DIR"
keys Return
a11y click "Retention backup"
press "Choose Backup"
wait_for_name_starting "Restore the backup from "
screenshot e2e-retention-restore-question.png
press "Restore"
wait_for_log '"event":"restore.finished"'
wait_for_names "Restored 1 meeting"
press "Restart Nolt"

# Started again over the backed-up library alone.
wait_for_log '"event":"window.firstFrame"' 2
wait_for_names "All meetings, 1 meeting"
meetings_hold "$audio_gone" || fail "the restored library is not the backed-up one"
screenshot e2e-retention-restored.png
stop_app
echo "app-storage-retention: audio deleted after notes, storage shown, backed up and restored; screenshots in $artifacts/e2e-{retention,storage}-*.png"
