#!/usr/bin/env bash
# The real app killed (SIGKILL) at seeded moments of each write a person starts: a restore from a
# backup, an import of a recording (into a new meeting, and added to a new meeting), the save of a
# typed note, an import added to a meeting the library already lists, a Markdown export of every
# meeting, and a launch opening the library; each time started again on the same library and looked at, as a person's app is
# when the session dies: every meeting folder holds its meeting and the library lists each once,
# no folder of "meetings/" is hidden or without its meeting, every imported recording in a
# meeting's folder is one its meeting lists, no temporary, partial or staged file is left in the
# library, beside it or in the export's folder, and what the launch recovered is told under
# "Storage needs review". The moment of each kill is a delay drawn from the seed after the
# operation was started, so a run can be repeated exactly. The figures (kills per operation, what
# each launch found) are printed at the end and written to the artifacts.
#   app-kill-points.sh <nolt program> <artifacts folder> [kills per operation, 20] [seed, 1]
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
kills="${3:-20}"
seed="${4:-1}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-kill-points.sh" "$nolt" "$artifacts" "$kills" "$seed"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-kill-points: $*" >&2; [ -f "$log" ] && tail -40 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
library="$XDG_DATA_HOME/Nolt"
# The meetings on disk; none before the library's folders exist.
meetings_on_disk() { { meeting_files || true; } | wc -l; }

launches=0
launch() {
  [ -n "$a11y_server" ] || start_a11y_driver
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  launches=$((launches + 1))
  wait_for_log '"event":"window.firstFrame"' "$launches"
  # The first start welcomes the person.
  if [ "$launches" -eq 1 ]; then press "Skip for now"; fi
  wait_for_names "Library"
}

# The delay of kill number $1 of operation $2, in seconds from 0 to $3, drawn from the seed.
delay() {
  awk -v seed="$seed" -v n="$1" -v op="$2" -v most="$3" 'BEGIN { srand(seed * 1000 + op * 100 + n); printf "%.3f\n", rand() * most }'
}

# The imported recordings in meeting folders that their meeting does not list, one a line.
unlisted_recordings() {
  /usr/bin/python3 - "$library" <<'PY'
import glob, json, os, sys
for document in glob.glob(sys.argv[1] + "/meetings/*/meeting.json"):
    folder = os.path.dirname(document)
    listed = {part.get("relativePath") for part in json.load(open(document)).get("audio", [])}
    for name in sorted(os.listdir(folder)):
        if name.startswith("imported-") and name not in listed:
            print(os.path.join(folder, name))
PY
}

# What the launch tells under "Storage needs review": a sentence starting with $1, kept whole in
# last_told.
last_told=""
told() {
  wait_for_names "Storage needs review"
  press "Storage needs review"
  wait_for_name_starting "$1"
  last_told="$(a11y names | grep -F -- "$1" | sed -n 1p || true)"
  keys Escape
  wait_gone "Done"
}

# Where the Markdown exports go, and what a kill may leave beside the library.
vault="$HOME/Vault"
mkdir -p "$vault"

# What the library holds after a launch: each meeting listed once, nothing hidden, half-made,
# unlisted or without its meeting; what the launch took up was told.
given_back=0
taken_in=0
check_library() {
  local hidden leftovers count unlisted
  hidden="$(find "$library/meetings" -mindepth 1 -maxdepth 1 -name '.*' 2>/dev/null)"
  [ -z "$hidden" ] || fail "after kill $1 a hidden folder is left in meetings/: $hidden"
  for folder in "$library/meetings"/*/; do
    [ -d "$folder" ] || continue
    [ -f "$folder/meeting.json" ] || fail "after kill $1 $folder holds no meeting: $(ls -a "$folder")"
  done
  leftovers="$(find "$library" "$vault" \( -name '*.tmp-*' -o -name '*.partial*' -o -name '.nolt-partial-*' -o -name '.pending-*' \) 2>/dev/null)"
  if [ -n "$leftovers" ] && ! grep -v -e '\.tmp-' <<<"$leftovers" >/dev/null && ! grep -F "$vault" <<<"$leftovers" >/dev/null; then
    # A save cut off less than the sweep's minute before this launch is kept by it (a save of
    # this launch may carry an earlier time); the first launch after that minute removes it.
    while IFS= read -r file; do touch -d '-2 minutes' "$file"; done <<<"$leftovers"
    stop_app
    launch
    leftovers="$(find "$library" -name '*.tmp-*' 2>/dev/null)"
  fi
  [ -z "$leftovers" ] || fail "after kill $1 temporary files are left: $leftovers"
  leftovers="$(find "$XDG_DATA_HOME" -maxdepth 1 -name '.Nolt-*' 2>/dev/null)"
  [ -z "$leftovers" ] || fail "after kill $1 a restore left beside the library: $leftovers"
  count="$(meetings_on_disk)"
  local shown="All meetings, $count meeting"
  [ "$count" -eq 1 ] || shown="${shown}s"
  wait_for_names "$shown"
  unlisted="$(unlisted_recordings)"
  [ -z "$unlisted" ] || fail "after kill $1 recordings are in a meeting's folder that the meeting does not list: $unlisted"
  local recovered
  recovered="$(/usr/bin/python3 -c 'import glob, json, sys; print(sum(json.load(open(p)).get("title") == "Recovered import" for p in glob.glob(sys.argv[1] + "/meetings/*/meeting.json")))' "$library")"
  if [ "$recovered" -gt "$given_back" ]; then
    told "An import was interrupted before its meeting was saved; Nolt added its recordings"
    given_back="$recovered"
  fi
  if [ "$unlisted_at_kill" -gt 0 ]; then
    told "An import was interrupted before “"
    taken_in=$((taken_in + unlisted_at_kill))
  fi
  # A restore cut off in its swap is finished or taken back; one cut off in its copy leaves
  # only its staging folder, which goes.
  if [ "$journal_at_kill" = yes ]; then
    told "The restore"
  elif [ "$staging_at_kill" = yes ]; then
    told "Nolt removed what an interrupted backup or restore left behind"
  fi
}

# Kills the app, noting what the next launch has to take up.
unlisted_at_kill=0
journal_at_kill=no
staging_at_kill=no
halfway_at_kill=0
# Kills that found partial or staged files on disk: cut off in the middle of their write.
cut_off=0
kill_now() {
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  unlisted_at_kill="$(unlisted_recordings | wc -l)"
  halfway_at_kill="$(find "$library" "$vault" \( -name '*.partial*' -o -name '.nolt-partial-*' -o -name '.nolt-import-*' \) 2>/dev/null | wc -l)"
  journal_at_kill=no
  [ ! -e "$XDG_DATA_HOME/.Nolt-restore.json" ] || journal_at_kill=yes
  staging_at_kill=no
  # Told when it held copied bytes.
  if find "$XDG_DATA_HOME" -mindepth 2 -path "$XDG_DATA_HOME/.Nolt-restore-*" -type f -size +0c | grep . >/dev/null; then
    staging_at_kill=yes
  fi
}

# One line of the figures: the operation, the kill, what the launch then found.
record() {
  echo "$1 kill $2: $3 meetings before, $(meetings_on_disk) after; at the kill $halfway_at_kill partial or staged files, $unlisted_at_kill recordings unlisted, restore journal: $journal_at_kill, restore staging: $staging_at_kill" >>"$artifacts/e2e-kill-points.txt"
  [ "$halfway_at_kill" -eq 0 ] || cut_off=$((cut_off + 1))
}

# Kill $2 of the operation named $1 (its seed number $4, at most $5 seconds after it started):
# the app killed at its drawn moment, started again and looked at; $3 meetings were on disk before.
kill_and_look() {
  sleep "$(delay "$2" "$4" "$5")"
  kill_now
  launch
  check_library "$1 $2"
  record "$1" "$2" "$3"
}

launch

# A recording of its own for each kill, long enough that its hashing, probing and copying take a
# while (one the library holds already would only be found a duplicate); removed once the
# launch after the kill was looked at.
recording() {
  local file="$XDG_RUNTIME_DIR/long-$1.wav"
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=$((200 + $1)):duration=240" -ar 48000 -ac 1 "$file" ||
    fail "ffmpeg could not make the recording"
  echo "$file"
}
# Kills of each operation, and the lines of the figures.
declare -A killed=()

# --- Restores from a backup killed: of a library of one meeting, backed up first --------------
voice="$(recording 0)"
import_recordings "$voice"
wait_for_names "All meetings, 1 meeting"
backup="$XDG_RUNTIME_DIR/Library backup"
open_settings_tab "Storage"
back_up_library_into "$backup"
a11y wait "Backup complete" "Done" --within "Settings"
press "Done"
wait_gone "Backup complete"
keys Escape
wait_gone "Settings sections"
journals=0
copies=0
finished=0
rolled_back=0
completed=0
for n in $(seq "$kills"); do
  before="$(meetings_on_disk)"
  open_settings_tab "Storage"
  press "Restore from Backup…"
  a11y wait "Restore from Backup" "Choose Backup" "Cancel" --within "Settings"
  choose_folder_in_settings "$backup" "Choose Backup"
  wait_for_name_starting "Restore the backup from "
  a11y wait "Restore" "Cancel" --within "Settings"
  press "Restore" --within "Settings"
  kill_and_look restore "$n" "$before" 4 1.5
  case "$last_told" in
    "The restore was interrupted. Nolt finished it"*) finished=$((finished + 1)) ;;
    "The restore was interrupted. Nolt put your library back"*) rolled_back=$((rolled_back + 1)) ;;
    "The restore of your library completed"*) completed=$((completed + 1)) ;;
  esac
  last_told=""
  [ "$journal_at_kill" = no ] || journals=$((journals + 1))
  [ "$staging_at_kill" = no ] || copies=$((copies + 1))
  # The previous library each restore keeps beside it, which a person would remove.
  rm -rf "$XDG_DATA_HOME/Nolt (before restore "*
done
killed[restore]="$kills"

# --- Imports killed: of a new meeting from "Import Recordings…", and of a recording added to a
# new meeting from its "Add" menu --------------------------------------------------------------
for n in $(seq "$kills"); do
  for way in new added; do
    before="$(meetings_on_disk)"
    if [ "$way" = new ]; then
      voice="$(recording $((n * 3)))"
      choose_recordings "$voice"
    else
      voice="$(recording $((n * 3 + 1)))"
      choose_import_into_new_meeting "$voice"
    fi
    # The import centre checks and copies the file after the panel has gone: later kills.
    if [ "$way" = new ]; then
      kill_and_look "import (new)" "$n" "$before" 1 2
    else
      kill_and_look "import (added)" "$n" "$before" 2 2
    fi
    rm -f "$voice"
  done
done
killed[import]=$((kills * 2))

# --- Saves of a typed note killed --------------------------------------------------------------
for n in $(seq "$kills"); do
  before="$(meetings_on_disk)"
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "My notes"
  type_into "My notes" "Note $n typed before the kill." --role text
  kill_and_look save "$n" "$before" 3 2
done
killed[save]="$kills"

# --- Recordings added to a meeting the library lists, from the meeting's "Add" menu ------------
for n in $(seq "$kills"); do
  before="$(meetings_on_disk)"
  # Found by its title, as the list may hold it further down than the window shows.
  type_into "Search meetings and notes" "long-0"
  wait_for_name_starting "⁨long-0⁩, "
  row="$(a11y names | grep '^⁨long-0⁩, ' | sed -n 1p || true)"
  [ -n "$row" ] || fail "the restored meeting is not listed to add a recording to: $(a11y names | sed -n 1,40p)"
  press "$row"
  wait_for_names "Add"
  voice="$(recording $((n * 3 + 2)))"
  choose_import_into_meeting "$voice"
  kill_and_look attach "$n" "$before" 5 1
  rm -f "$voice"
done
killed[attach]="$kills"

# --- Markdown exports of every meeting, with their recordings, into one folder -----------------
for n in $(seq "$kills"); do
  before="$(meetings_on_disk)"
  press "File"
  press "Export" --role "menu item"
  press "Export All as Markdown…" --role "menu item"
  wait_for_names "Include audio (copied beside each note, linked from timestamps)" "Include transcript"
  press "Choose Folder…"
  wait_gone "Include transcript"
  a11y wait "Cancel" --within "Nolt"
  pick_in_file_panel "Nolt" "$vault" "Export All"
  kill_and_look export "$n" "$before" 6 3
done
killed[export]="$kills"

# --- Launches killed while they open the library: its first open after the kill, which finishes
# or takes back what the kill before it left ---------------------------------------------------
for n in $(seq "$kills"); do
  before="$(meetings_on_disk)"
  stop_app
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
  app=$!
  sleep "$(delay "$n" 7 3)"
  kill_now
  # The killed start may have shown its window: the next launch waits for a frame of its own.
  launches="$(grep -c '"event":"window.firstFrame"' "$log" || true)"
  launch
  check_library "launch $n"
  record launch "$n" "$before"
done
killed[launch]="$kills"
stop_app

notes="$(find "$vault" -maxdepth 1 -name '*.md' | wc -l)"
summary="app-kill-points: seed $seed, kills of a restore ${killed[restore]} ($copies in its copy, $journals in its swap or after: $finished finished, $rolled_back taken back, $completed completed before the kill), of an import ${killed[import]}, of a save ${killed[save]}, of a recording added to a listed meeting ${killed[attach]}, of a Markdown export ${killed[export]}, of a launch ${killed[launch]}; $cut_off of them cut off with partial or staged files on disk; each followed by a launch that listed every meeting once with nothing hidden, half-made, unlisted or temporary left; $given_back imports given back as a meeting and $taken_in copied recordings added to their meeting, each told; $(meetings_on_disk) meetings and $notes exported notes in the end"
echo "$summary" | tee -a "$artifacts/e2e-kill-points.txt"
