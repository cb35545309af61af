#!/usr/bin/env bash
# The real app killed (SIGKILL) at seeded moments of an import of a recording (into a new meeting,
# and added to a meeting) and of the save of a typed note, each time started again on the same library and looked at, as a person's app is
# when the session dies: every meeting folder holds its meeting and the library lists each once,
# no folder of "meetings/" is hidden or without its meeting, no temporary or partial file is
# left anywhere in the library, and where a killed import's recordings were given back as a
# meeting the window says so under "Storage needs review". The moment of each kill is a delay
# drawn from the seed after the import's file was chosen or the note's text typed, so a run can
# be repeated exactly. The figures (kills, meetings given back, imports that finished) are
# printed at the end and written to the artifacts.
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

kill_now() {
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
}

# What the library holds after a launch: each meeting listed once, nothing hidden, half-made
# or without its meeting.
given_back=0
check_library() {
  local folders hidden leftovers count
  hidden="$(find "$library/meetings" -mindepth 1 -maxdepth 1 -name '.*' 2>/dev/null)"
  [ -z "$hidden" ] || fail "after kill $1 a hidden folder is left in meetings/: $hidden"
  for folder in "$library/meetings"/*/; do
    [ -d "$folder" ] || continue
    [ -f "$folder/meeting.json" ] || fail "after kill $1 $folder holds no meeting: $(ls -a "$folder")"
  done
  leftovers="$(find "$library" \( -name '*.tmp-*' -o -name '*.partial*' -o -name '.pending-*' \) 2>/dev/null)"
  [ -z "$leftovers" ] || fail "after kill $1 temporary files are left: $leftovers"
  count="$(meetings_on_disk)"
  local shown="All meetings, $count meeting"
  [ "$count" -eq 1 ] || shown="${shown}s"
  wait_for_names "$shown"
  local recovered
  recovered="$(/usr/bin/python3 -c 'import glob, json, sys; print(sum(json.load(open(p)).get("title") == "Recovered import" for p in glob.glob(sys.argv[1] + "/meetings/*/meeting.json")))' "$library")"
  if [ "$recovered" -gt "$given_back" ]; then
    wait_for_names "Storage needs review"
    press "Storage needs review"
    wait_for_name_starting "An import was interrupted before its meeting was saved; Nolt added its recordings"
    given_back="$recovered"
  fi
}

launch

# A recording long enough that its hashing, probing and copying take a while.
voice="$XDG_RUNTIME_DIR/long.wav"
ffmpeg -nostdin -loglevel error -f lavfi -i "sine=frequency=440:duration=240" -ar 48000 -ac 2 "$voice" ||
  fail "ffmpeg could not make the recording"

# --- Imports killed: of a new meeting from "Import Recordings…", and of a recording added to a
# meeting from its "Add" menu ------------------------------------------------------------------
import_kills=0
for n in $(seq "$kills"); do
  for way in new added; do
    before="$(meetings_on_disk)"
    if [ "$way" = new ]; then
      choose_recordings "$voice"
    else
      choose_import_into_new_meeting "$voice"
    fi
    # The import centre checks and copies the file after the panel has gone: later kills.
    if [ "$way" = new ]; then sleep "$(delay "$n" 1 8)"; else sleep "$(delay "$n" 2 2)"; fi
    kill_now
    import_kills=$((import_kills + 1))
    launch
    check_library "import ($way) $n"
    echo "import ($way) kill $n: $before meetings before, $(meetings_on_disk) after" >>"$artifacts/e2e-kill-points.txt"
  done
done

# --- Saves of a typed note killed --------------------------------------------------------------
for n in $(seq "$kills"); do
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "My notes"
  type_into "My notes" "Note $n typed before the kill." --role text
  sleep "$(delay "$n" 3 2)"
  kill_now
  launch
  check_library "save $n"
done
stop_app

summary="app-kill-points: $import_kills kills of an import and $kills of a save (seed $seed), each followed by a launch that listed every meeting once with nothing hidden, half-made or temporary left; $given_back imports given back as a meeting and told, $(meetings_on_disk) meetings in the end"
echo "$summary" | tee -a "$artifacts/e2e-kill-points.txt"
