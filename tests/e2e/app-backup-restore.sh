#!/usr/bin/env bash
# A library backed up and restored as a person does it, on a fresh home with nothing written by
# the test before nolt starts, worked through the accessibility tree by the names a person reads:
#   - past the welcome ("Skip for now"), a recording imported with File → "Import Recordings…"
#     becomes a meeting in the library;
#   - Settings → Storage → "Back Up Library…": the folder named in the app's panel, taken with its
#     "Back Up", gets the backup, and the panel and the "Backup complete" alert show over the
#     Settings window;
#   - the meeting is deleted ("More" → "Delete meeting", confirmed) and leaves the library;
#   - "Restore from Backup…" with the backup's folder taken by "Choose Backup", "Restore" in the
#     question over Settings, "Restored 1 meeting" over Settings, "Restart Nolt": nolt starts
#     again and the meeting is in the library again, with the library as it was before the
#     restore kept beside it;
#   - a restore cut off by a kill in the middle of its swap: the next start finishes it, shows
#     the whole library and says so.
#   app-backup-restore.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-backup-restore.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-backup-restore: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
window_wait=120

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"'
press "Skip for now"
wait_for_names "Library"

# One imported recording: the library's one meeting.
voice="$XDG_RUNTIME_DIR/budget-review.wav"
espeak-ng -v en-us -w "$voice" "the budget review moves to friday" || fail "espeak-ng failed"
import_recordings "$voice"
# The import's own progress names the file for a moment; the meeting is the library's row.
wait_for_names "All meetings, 1 meeting"
meeting="$(a11y names | grep '^⁨budget-review⁩, ' | sed -n 1p || true)"
[ -n "$meeting" ] || fail "the imported recording never became a meeting row in the library"

# The backup, asked for and reported over the Settings window.
backup="$XDG_RUNTIME_DIR/Library backup"
open_settings_tab "Storage"
wait_for_names "Back Up Library…" "Restore from Backup…"
back_up_library_into "$backup"
a11y wait "Backup complete" "Done" --within "Settings"
screenshot e2e-backup-done.png
[ -f "$backup/manifest.json" ] || fail "no backup in $backup: $(ls -R "$backup" 2>&1 | sed -n 1,20p)"
press "Done"
wait_gone "Backup complete"

# The meeting deleted from the library.
keys Escape
wait_gone "Settings sections"
press "$meeting"
press "More"
press "Delete meeting" --role "menu item"
wait_for_names "Delete this meeting and its local audio?"
press "Delete meeting" --role "push button"
wait_for_names "All meetings, 0 meetings" "Start your first meeting note"
screenshot e2e-backup-meeting-deleted.png

# The restore, asked and confirmed over the Settings window; nolt then starts again.
open_settings_tab "Storage"
press "Restore from Backup…"
a11y wait "Restore from Backup" "Choose Backup" "Cancel" --within "Settings"
a11y wait "Choose a “Nolt Backup” folder." --within "Settings"
choose_folder_in_settings "$XDG_RUNTIME_DIR/Library backup" "Choose Backup"
wait_for_name_starting "Restore the backup from "
a11y wait "Restore" "Cancel" --within "Settings"
screenshot e2e-backup-restore-question.png
press "Restore"
wait_for_log '"event":"restore.finished"'
a11y wait "Restored 1 meeting" --within "Settings"
screenshot e2e-backup-restored.png
press "Restart Nolt"

# The same process, started again over the restored library.
wait_for_log '"event":"window.firstFrame"' 2
wait_for_names "All meetings, 1 meeting" "$meeting"
screenshot e2e-backup-meeting-back.png
library="$XDG_DATA_HOME/Nolt"
ls -d "$library (before restore "*")" >/dev/null 2>&1 || fail "the library before the restore was not kept beside it: $(ls "$XDG_DATA_HOME")"
stop_app

# A restore killed after it moved the library's meetings aside and before it moved the backup's
# in. What that kill leaves is put in place as the restore leaves it: the backup staged beside
# the library, the meetings in the safety copy, and the journal of the swap at its first step.
# Without the journal taken up, the next start would show an empty library.
id="$(tr a-z A-Z </proc/sys/kernel/random/uuid)"
staging="$XDG_DATA_HOME/.Nolt-restore-$id"
aside="Nolt (before restore 2030-01-02 030405)"
cp -r "$backup/library" "$staging"
mkdir "$XDG_DATA_HOME/$aside"
mv "$library/meetings" "$XDG_DATA_HOME/$aside/meetings"
printf '{"kind":"nolt-restore-journal","safetyCopy":"%s","staging":".Nolt-restore-%s","step":"movingAside"}' \
  "$aside" "$id" >"$XDG_DATA_HOME/.Nolt-restore.json"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"' 3
wait_for_names "All meetings, 1 meeting" "$meeting"
wait_for_name_starting "The restore was interrupted. Nolt finished it"
screenshot e2e-backup-interrupted-restore.png
[ ! -e "$staging" ] && [ ! -e "$XDG_DATA_HOME/.Nolt-restore.json" ] ||
  fail "the interrupted restore left behind: $(ls -a "$XDG_DATA_HOME")"
ls "$XDG_DATA_HOME/$aside/meetings/"*/meeting.json >/dev/null 2>&1 ||
  fail "the library before the restore is not kept in \"$aside\": $(ls -R "$XDG_DATA_HOME/$aside" | sed -n 1,20p)"
stop_app
echo "app-backup-restore: backed up, meeting deleted, restored and back after the restart, an interrupted restore finished at the next start; screenshots in $artifacts/e2e-backup-*.png"
