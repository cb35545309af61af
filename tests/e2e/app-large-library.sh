#!/usr/bin/env bash
# The whole app on a library of a thousand meetings: the generated library of the window
# benchmark, its newest meeting with a transcript of 25,000 passages, is written with the core's
# writer into the default library folder of a fresh home, nolt starts once under Xvfb inside a
# private D-Bus session and sound server, its accessibility tree shows the library list with the
# newest meetings and the home screen's recent conversations, and a screenshot of the main window
# goes to the artifacts. Then a second launch hands the running nolt the newest meeting's link,
# which opens it with its notes, transcript and material, and a screenshot of that goes to the
# artifacts too.
#   app-large-library.sh <nolt program> <library writer> <recording> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
writer="$2"
recording="$3"
artifacts="$4"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-large-library.sh" "$nolt" "$writer" "$recording" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-large-library: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
# Loading and showing a thousand meetings under the sanitizers on a busy machine takes a while.
window_wait=240
. "$here/window-tools.sh"

# The newest meeting has a long transcript, so that its document (over 8 MiB) is read a piece at
# a time, as every long meeting is.
newest="$("$writer" "$XDG_DATA_HOME/Nolt" "$recording" 1000 40 25000)" || fail "the library could not be written"
[ "$(find "$XDG_DATA_HOME/Nolt/meetings" -name meeting.json | wc -l)" -eq 1000 ] || fail "the library lacks meetings"
[ "$(stat -c %s "$XDG_DATA_HOME/Nolt/meetings/$newest/meeting.json")" -gt $((8 * 1024 * 1024)) ] ||
  fail "the newest meeting's document is not a long one"

# Qt offers its accessibility tree only when asked to or when a screen reader runs.
start_app
# The newest meeting heads the list and the home screen's recent conversations (below the
# window's fold, so among the objects it holds but does not show); the oldest has no row, as the
# list makes rows only for what shows.
wait_for_names "Library" "Search meetings and notes"
wait_for_names --hidden "Recent conversations"
wait_for_name_starting "⁨Quarterly business review 1000⁩, "
wait_for_name_starting "⁨Support escalation 999⁩, "
read_names --hidden
! grep -q "^⁨Weekly planning 1⁩, " "$XDG_RUNTIME_DIR/accessible-names.txt" || fail "the list made a row for every meeting"

screenshot e2e-large-library.png

# Typing in the search field narrows the list to what matches: the oldest meeting, which had no
# row, is listed; a second search, as a person refines it, lists another.
type_into "Search meetings and notes" "Weekly planning 1"
wait_for_name_starting "⁨Weekly planning 1⁩, "
screenshot e2e-large-library-search.png
type_into "Search meetings and notes" "Support escalation 999"
wait_for_name_starting "⁨Support escalation 999⁩, "

"$nolt" "nolt://meeting/$newest" || fail "a second launch with the meeting's link did not end with 0"
wait_for_names "Launch checklist.txt" "From the planning board" "Transcription language"
screenshot e2e-meeting-detail.png

stop_app
echo "app-large-library: 1,000 meetings shown and one opened, screenshots in $artifacts/e2e-large-library.png and e2e-meeting-detail.png"
