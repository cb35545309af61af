#!/usr/bin/env bash
# A library on a disk that fills up while a meeting is processed, on a fresh home whose library
# folder is a small tmpfs of its own (as a person's second disk is), worked through the
# accessibility tree by the names a person reads:
#   - a spoken recording imported into a new meeting, then the disk filled and "Process audio"
#     chosen: the transcript cannot be written, the library row and the meeting say "Not saved",
#     the writer's question (no writer's model is downloaded) and the meeting's card beside it say
#     the transcript is not saved yet, and after "Not now" nothing says it is saved;
#   - space freed: Nolt writes the meeting by itself, the mark goes and the transcript is on disk;
#   - the disk filled again, a note typed and "Quit" chosen from the File menu: Nolt names the
#     meeting it could not save, says why and that quitting now loses the changes; "Stay" keeps
#     it open, and once space is freed "Quit" saves the note and ends without asking;
#   - started again, the disk filled, a note typed, space freed and SIGTERM sent at once: the
#     note is on disk after the quit;
#   - started again, the disk filled, a note typed and SIGTERM sent while it is still full: no
#     one is asked, and the error output names the meeting whose changes were lost;
#   - the disk grown to leave about an hour and a half of recording and, under a window manager
#     and by keys alone, a new meeting recorded: its notice says the space is low and names
#     Settings → Storage, "Open Storage" (Tab, Space) opens Settings on that tab, Escape closes
#     it, and the recording is stopped by Tab and Space.
# Screenshots of the writer's question, the meeting marked not saved, of it saved and of the
# question at the quit go to the artifacts.
#   app-full-disk.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh). Mounting needs root: where
# it is refused the script says so and exits with 77 (skipped).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-full-disk.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-full-disk: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
window_wait=180

# The library's own volume, empty, before nolt first starts.
mkdir -p "$library"
if ! mount -t tmpfs -o size=48m,mode=0700 tmpfs "$library" 2>/dev/null; then
  echo "SKIPPED: cannot mount the tmpfs library this test needs (mounting needs root with CAP_SYS_ADMIN)" >&2
  exit 77
fi
unmount_library() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null || true
  umount "$library" 2>/dev/null || umount -l "$library"
}
trap unmount_library EXIT

filler="$library/filler"
fill_disk() { dd if=/dev/zero of="$filler" bs=64k status=none 2>/dev/null || true; }
free_space() { rm -f "$filler"; }
not_saved="Not saved — the disk is full. Nolt will try again."

start_app
press "Skip for now"
wait_for_names "Library"

voice="$XDG_RUNTIME_DIR/standup.wav"
espeak-ng -v en-us -w "$voice" "the standup moves to half past nine on monday" || fail "espeak-ng failed"
import_into_new_meeting "$voice"
wait_for_names "Saved recordings (1)"

# --- The disk fills while the meeting is processed --------------------------------------------
fill_disk
press "Process audio"
wait_for_names "$not_saved"
# No writer's model is downloaded on a fresh home: the writer's question comes, and says the
# transcript is not saved.
wait_for_names "Notes weren't written" "Not now"
wait_for_name_starting "Gemma"
read_names
grep -q "Your transcript and rough notes are not saved yet; Nolt will try again.$" "$XDG_RUNTIME_DIR/accessible-names.txt" ||
  fail "the writer's question does not say the transcript is not saved"
# The meeting's card beside the question says the same, not that the work is saved.
grep -q "^Choose how to go on in Nolt's question. Your transcript and rough notes are not saved yet; Nolt will try again.$" \
  "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "the meeting's card does not say the transcript is not saved"
if grep -q "are saved" "$XDG_RUNTIME_DIR/accessible-names.txt"; then
  fail "beside the question a text says the work is saved on a full disk: $(grep "are saved" "$XDG_RUNTIME_DIR/accessible-names.txt")"
fi
screenshot e2e-full-disk-question.png
press "Not now"
wait_gone "Notes weren't written"
wait_for_names "$not_saved"
read_names
grep -q ", Not saved$" "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "no library row says the meeting is not saved"
if grep -q "are saved" "$XDG_RUNTIME_DIR/accessible-names.txt"; then
  fail "a text says the work is saved on a full disk: $(grep "are saved" "$XDG_RUNTIME_DIR/accessible-names.txt")"
fi
meetings_say 'not any(m.get("transcriptSegments") for m in meetings)' || fail "a transcript was written on a full disk"
screenshot e2e-full-disk-not-saved.png

# --- Space freed: written by itself -----------------------------------------------------------
free_space
wait_gone "$not_saved"
wait_until "wrote the transcript once space was freed" meetings_say 'any(m.get("transcriptSegments") for m in meetings)'
screenshot e2e-full-disk-saved.png

# A launch shows the home screen: the meeting is opened from its row in the library list (the
# row without the home screen's time and status).
open_meeting() {
  wait_for_name_starting "⁨$title⁩, "
  read_names
  local row
  row="$(grep "^⁨$title⁩, " "$XDG_RUNTIME_DIR/accessible-names.txt" | grep -v "·" | sed -n 1p)"
  [ -n "$row" ] || fail "no library row names \"$title\""
  press "$row" --role "list item"
  wait_for_names "My notes"
}

# --- Full again, a note typed, then a quit while still full ----------------------------------
fill_disk
type_into "My notes" "Typed while the disk was full." --role text
wait_for_names "$not_saved"
title="$(/usr/bin/python3 -c 'import glob, json, sys; print(json.load(open(glob.glob(sys.argv[1] + "/meetings/*/meeting.json")[0]))["title"])' "$library")"
asked="Changes to “$title” could not be saved"
why="The disk that holds the library is full. Free some space, then quit again: Nolt saves the changes before it quits. If you quit now, these changes are lost."
press "File"
press "Quit" --role "menu item"
wait_for_names "$asked" "$why" "Quit Anyway" "Stay"
screenshot e2e-full-disk-quit.png
press "Stay"
wait_gone "Quit Anyway"
kill -0 "$app" 2>/dev/null || fail "\"Stay\" did not keep Nolt open"
wait_for_names "$not_saved"
# Space freed: the next quit saves the note and ends without asking.
free_space
press "File"
press "Quit" --role "menu item"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "nolt ended with $status after \"Quit\" once space was freed"
meetings_say 'any(m["roughNotes"] == "Typed while the disk was full." and m.get("transcriptSegments") for m in meetings)' ||
  fail "the note typed on the full disk is not on disk after the quit"

# --- Full again, a note typed, then space freed and a quit at once -----------------------------
start_app
open_meeting
fill_disk
type_into "My notes" "Typed again while the disk was full." --role text
wait_for_names "$not_saved"
free_space
stop_app
meetings_say 'any(m["roughNotes"] == "Typed again while the disk was full." and m.get("transcriptSegments") for m in meetings)' ||
  fail "the note typed on the full disk is not on disk after SIGTERM"

# --- Full at the session's end: no one to ask, the loss is named --------------------------------
start_app
open_meeting
fill_disk
type_into "My notes" "Lost with the full disk." --role text
wait_for_names "$not_saved"
stop_app
free_space
grep -q "^nolt: the changes to the meeting \"$title\" ([0-9A-F-]*) were not saved before Nolt quit: " "$XDG_RUNTIME_DIR/nolt.out" ||
  fail "a quit by SIGTERM on a full disk did not name the meeting it could not save"

# --- Little room left while recording: the notice's way to Storage, by keys ------------------
# About 680 MB free, of which Nolt keeps half a gigabyte: some ninety minutes of recording.
used="$(df -B1 --output=used "$library" | tail -1 | tr -d ' ')"
mount -o remount,size=$((used + 680000000)) "$library" || fail "the library's disk could not be grown"
start_window_manager
trap 'kill "$manager" 2>/dev/null || true; unmount_library' EXIT
start_app
wait_for_names "Library tools"
keys ctrl+n
wait_for_names "Start recording"
tab_to "Start recording"
keys space
# No recording was ever set up on this home: the setup sheet comes first, on its audio check.
wait_for_names "Step 3 of 4"
keys Return
wait_for_names "Step 4 of 4"
tab_to "Start recording"
keys space
wait_for_log '"event":"recording.start"'
low="Disk space is low: about 1 hour of recording left. Free space or delete old audio in Settings → Storage."
wait_for_names "$low" "Open Storage"
tab_to "Open Storage"
screenshot e2e-full-disk-low-space.png
keys space
wait_for_settings_tab "Storage"
screenshot e2e-full-disk-storage-tab.png
keys Escape
wait_gone "Settings sections"
tab_to "Stop recording"
keys space
wait_for_log '"event":"recording.stop"'
stop_app
echo "app-full-disk: not saved while full, written when freed and at the quit, a quit on a full disk asks first, low space while recording leads to Storage by keys; screenshots in $artifacts/e2e-full-disk-*.png"
