#!/usr/bin/env bash
# What a person's machine throws at the running app, each answered in the window and nothing lost.
# On a fresh home the sidebar shows no "Storage needs review". Two `nolt --start-notes` a few
# milliseconds apart make one meeting, whose recording setup opens once. Refused nolt:// links
# (a ../ path, %00, 100,000 characters) are each answered with a sentence in the window and
# logged without their text. Then, with the app stopped, the files a damaged disk leaves:
# meetings whose meeting.json and backup are unreadable, one whose title is not UTF-8, a
# folders.json with no backup that is torn, and a Nolt.conf whose desktop search switch is an
# unknown @Variant. The next launch lists the
# meeting with the bad title (its bytes read as U+FFFD) and leaves its files byte for byte,
# lists every notice naming its meeting under "Storage needs review", opens a meeting whose
# recordings lie outside the library (by a ../ path and a symbolic link) without reading them
# (each "Part unavailable" and never played; "Process audio" stops with the sentence that says
# why; the Markdown export lists each as missing or unreadable), deletes it leaving those files
# as they were (each checked by its hash), and logs the setting's key once without its value while recording still starts.
# A new folder is then saved over the torn folders.json, which is kept beside it under a dated
# name, and "Storage needs review" says so in place of its could-not-read notice.
# Last, with local/ a symbolic link, the screen that refuses the library names the folder
# through the accessibility tree, and a QML module the window needs that is missing ends the
# launch with a sentence instead of a crash.
#   app-hostile-input.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-hostile-input.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-hostile-input: $*" >&2
  [ -f "$log" ] && tail -40 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"

library="$XDG_DATA_HOME/Nolt"
meeting_count() { meeting_files | wc -l; }
# Counted again at each look, so a wait sees a meeting written after it began.
has_meetings() { [ "$(meeting_count)" -eq "$1" ]; }
shown() { read_names "$@"; grep -qxF "$1" "$XDG_RUNTIME_DIR/accessible-names.txt"; }

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
sleep 2
read_names
! grep -qxF "Storage needs review" "$XDG_RUNTIME_DIR/accessible-names.txt" ||
  fail "a fresh home shows \"Storage needs review\""

# Two start requests a few milliseconds apart: one meeting, one recording setup.
"$nolt" --start-notes & first=$!
"$nolt" --start-notes & second=$!
wait "$first" || fail "the first --start-notes did not end with 0"
wait "$second" || fail "the second --start-notes did not end with 0"
wait_for_names "Recording setup"
sleep 2
[ "$(meeting_count)" -eq 1 ] || fail "two start requests made $(meeting_count) meetings"
press "Skip for now"
wait_gone "Recording setup"

# Refused links: a sentence in the window each, and a log line without the link's text.
refused_before="$(grep -c '"event":"link.refused"' "$log" || true)"
long="nolt://meeting/$(head -c 100000 /dev/zero | tr '\0' A)"
for link in "nolt://meeting/../../etc" "nolt://meeting/%00" "$long"; do
  "$nolt" "$link" || fail "a launch with a refused link did not end with 0"
  wait_for_names "Nolt can't open that link. It isn't a link to a Nolt meeting."
  refused_before=$((refused_before + 1))
  wait_for_log '"event":"link.refused"' "$refused_before"
  press "OK"
  wait_gone "Nolt can't open that link. It isn't a link to a Nolt meeting."
done
! grep -q "etc\|%00\|AAAAAAAA" "$log" || fail "the log holds a refused link's text"

# Two more meetings, then the app stops and the disk is damaged while it is not running.
press "File"
press "New Meeting" --role "menu item"
press "File"
press "New Meeting" --role "menu item"
wait_until "made three meetings (it made $(meeting_count) at first)" has_meetings 3
# Nor after a restart with nothing damaged.
stop_app
start_app
wait_for_names "Untitled meeting"
sleep 2
read_names
! grep -qxF "Storage needs review" "$XDG_RUNTIME_DIR/accessible-names.txt" ||
  fail "an undamaged library shows \"Storage needs review\" after a restart"
stop_app
python3 - "$XDG_CONFIG_HOME/Nolt/Nolt.conf" <<'PY'
import sys
path = sys.argv[1]
try:
    lines = [l for l in open(path).read().splitlines() if not l.startswith("SystemSearchIndexingEnabled=")]
except FileNotFoundError:
    lines = []
if "[General]" not in lines:
    lines.insert(0, "[General]")
lines.insert(lines.index("[General]") + 1, r"SystemSearchIndexingEnabled=@Variant(\0\0\0\x7f\0\0\0\x12NoSuchType\0unseenValue)")
open(path, "w").write("\n".join(lines) + "\n")
PY
mapfile -t folders < <(meeting_files | xargs -n1 dirname | sort)
latin1="${folders[0]}"
restored="${folders[1]}"
torn="${folders[2]}"
python3 - "$latin1" "$restored" "$torn" <<'PY'
import json, sys
latin1, restored, torn = sys.argv[1:]
def retitled(folder, title):
    with open(folder + "/meeting.json", encoding="utf-8") as f:
        meeting = json.load(f)
    meeting["title"] = title
    return json.dumps(meeting).encode("utf-8")
# A title another program wrote in Latin-1, in the document and its backup.
bytes_ = retitled(latin1, "Caf\u00e9 plan").replace("Caf\\u00e9".encode(), b"Caf\xe9")
for name in ("meeting.json", "meeting.backup.json"):
    open(latin1 + "/" + name, "wb").write(bytes_)
# A torn document with a good backup, and a torn one with none. The backup's recordings lie
# outside the library: one by a ../ path, one through a symbolic link.
meeting = json.loads(retitled(restored, "Budget review"))
meeting["audio"] = [{"id": "6F1A2B3C-0000-4000-8000-00000000000%d" % n, "source": "microphone", "relativePath": path,
                     "segment": 0, "label": label}
                    for n, path, label in ((1, "../../../outside/escape.m4a", "Escaping take"),
                                           (2, "linked.m4a", "Linked take"))]
open(restored + "/meeting.backup.json", "wb").write(json.dumps(meeting).encode("utf-8"))
open(restored + "/meeting.json", "wb").write(b'{"id":')
open(torn + "/meeting.json", "wb").write(b'{"id":')
PY
rm -f "$library/folders.backup.json"
printf '{"folders":[' >"$library/folders.json"
grep -q $'Caf\xe9 plan' "$latin1/meeting.json" || fail "the Latin-1 title was not written"
outside="$XDG_DATA_HOME/outside"
mkdir -p "$outside"
head -c 4096 /dev/urandom >"$outside/escape.m4a"
head -c 4096 /dev/urandom >"$outside/linked.m4a"
ln -s "$outside/linked.m4a" "$restored/linked.m4a"
outside_before="$(sha256sum "$outside"/*)"
before="$(sha256sum "$latin1/meeting.json" "$latin1/meeting.backup.json" "$torn/meeting.json")"

start_app
wait_for_names "Caf� plan" "Budget review" "Storage needs review"
sleep 2
[ "$(sha256sum "$latin1/meeting.json" "$latin1/meeting.backup.json" "$torn/meeting.json")" = "$before" ] ||
  fail "reading the damaged meetings changed their files"
press "Storage needs review"
wait_for_name_starting "“⁨Caf� plan⁩” in meetings/$(basename "$latin1"): Nolt read meeting.json with some characters"
wait_for_name_starting "“⁨Budget review⁩” in meetings/$(basename "$restored"): Nolt restored a previous copy of meeting.json."
wait_for_name_starting "The meeting in meetings/$(basename "$torn"): Nolt could not read meeting.json."
wait_for_names "Nolt could not read folders.json. The original file remains on disk; restore it from a backup."
screenshot e2e-storage-notices.png
press "Done"
wait_gone "Done"

# The meeting whose recordings lie outside the library is played, processed, exported and
# deleted: none of its recordings is opened, and nothing outside is touched.
read_names
# The sidebar's row: the home screen lists the meeting twice under another name.
row="$(sort "$XDG_RUNTIME_DIR/accessible-names.txt" | uniq -u | grep '^⁨Budget review⁩, ' | sed -n 1p)" ||
  fail "no row lists \"Budget review\""
press "$row"
wait_for_names "Part unavailable" "Play Escaping take" "Play Linked take"
screenshot e2e-outside-recordings.png
for take in "Escaping take" "Linked take"; do
  press "Play $take"
  sleep 2
  read_names
  ! grep -qxF "Pause $take" "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "\"$take\" played a file outside the meeting"
done
press "Process audio"
refused="Nolt did not read a recording of this meeting: its file lies outside the meeting's folder (a \"..\" path or a symbolic link). Nothing outside the library was opened."
wait_for_names "$refused"
screenshot e2e-outside-recordings-refused.png
vault="$XDG_RUNTIME_DIR/exports/Vault"
mkdir -p "$vault"
press "More"
press "Export as Markdown…" --role "menu item"
wait_for_names "Include audio (copied beside each note, linked from timestamps)" "Include transcript"
press "Choose Folder…"
wait_gone "Include transcript"
a11y wait "Cancel" --within "Nolt"
pick_in_file_panel "Nolt" "$vault" "Export"
wait_for_names "Exported “⁨Budget review⁩”" "Done"
read_names
for take in "../../../outside/escape.m4a" "linked.m4a"; do
  grep -qxF "Recording $take is missing or unreadable." "$XDG_RUNTIME_DIR/accessible-names.txt" ||
    fail "the export's alert does not list $take as missing or unreadable"
done
press "Done"
wait_gone "Exported “⁨Budget review⁩”"
ls "$vault"/*"Budget review"*.md >/dev/null 2>&1 || fail "no note in $vault: $(ls -R "$vault" | sed -n 1,20p)"
! compgen -G "$vault/*/audio/*" >/dev/null || fail "the export copied a recording from outside the meeting"
[ "$(sha256sum "$outside"/*)" = "$outside_before" ] || fail "playing, processing or exporting changed files outside the library"
press "More"
press "Delete meeting" --role "menu item"
wait_for_names "Delete this meeting and its local audio?"
press "Delete meeting" --role "push button"
wait_until "deleted the meeting" test -e "$restored/tombstone.json"
sleep 2
[ -e "$latin1/meeting.json" ] || fail "deleting \"Budget review\" deleted another meeting"
[ "$(sha256sum "$outside"/*)" = "$outside_before" ] || fail "deleting a meeting changed files outside the library"

# The damaged setting: its default holds and recording still starts; its key is logged once
# without its value.
"$nolt" --start-notes || fail "--start-notes did not end with 0"
wait_for_log '"event":"recording.start"'
wait_for_log '"event":"defaults.unreadable".*"kind":"SystemSearchIndexingEnabled"'
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
[ "$(grep -c '"event":"defaults.unreadable"' "$log")" -eq 1 ] || fail "the damaged setting was logged more than once"
! grep -q "NoSuchType\|unseenValue" "$log" || fail "the log holds the damaged setting's value"

# A change of the folder list saves over the torn folders.json, which goes aside whole, and the
# notice says where in place of the could-not-read one.
press "New folder…"
wait_for_names "Folder name" "Create"
type_into "Folder name" "Kept aside"
press "Create"
wait_for_names "⁨Kept aside⁩, 0 meetings"
kept=("$library"/folders.damaged-*.json)
[ "${#kept[@]}" -eq 1 ] && [ -f "${kept[0]}" ] || fail "the torn folders.json was not kept aside: $(ls -a "$library")"
[ "$(cat "${kept[0]}")" = '{"folders":[' ] || fail "the copy kept aside is not the torn folders.json"
grep -q '"Kept aside"' "$library/folders.json" || fail "the new folder was not saved in folders.json"
press "Storage needs review"
wait_for_names "Nolt could not read folders.json, so it kept that file beside it as $(basename "${kept[0]}") and saved your changes in a new folders.json."
wait_for_name_starting "The meeting in meetings/$(basename "$torn"): Nolt could not read meeting.json."
read_names
! grep -qxF "Nolt could not read folders.json. The original file remains on disk; restore it from a backup." \
  "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "the notice of the torn folders.json stayed after it was kept aside"
screenshot e2e-storage-kept-aside.png
press "Done"
wait_gone "Done"
stop_app

# local/ as a symbolic link: refused, the screen names the folder and reads through the tree.
mkdir -p "$XDG_RUNTIME_DIR/elsewhere"
rm -rf "$library/local"
ln -s "$XDG_RUNTIME_DIR/elsewhere" "$library/local"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_names "Nolt can't open its library" "Quit" \
  "Nolt could not create a folder because it is a symbolic link. The folder is $library/local"
screenshot e2e-library-refused.png
[ -z "$(ls -A "$XDG_RUNTIME_DIR/elsewhere")" ] || fail "the refused library wrote through the link"
press "Quit"
status=0
wait "$app" || status=$?
[ "$status" -eq 1 ] || fail "nolt refused its library and ended with $status, not 1"

# A QML module the window needs that is not installed (here a Controls style) ends the launch
# with a sentence and status 1, not a crash.
status=0
QT_QUICK_CONTROLS_STYLE=NoSuchStyle "$nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "nolt without a QML module it needs ended with $status, not 1"
grep -q "nolt: Nolt's window could not be loaded (.*NoSuchStyle.*). Installing Qt's QML modules" "$XDG_RUNTIME_DIR/nolt.out" ||
  fail "nolt without a QML module it needs did not say so"
grep -q '"event":"window.loadFailed"' "$log" || fail "the window's failed load was not logged"

echo "app-hostile-input: fresh home, start requests, refused links, damaged meetings and settings, a linked local/"
