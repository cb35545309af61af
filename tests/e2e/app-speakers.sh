#!/usr/bin/env bash
# Who spoke in a meeting, for a new person on a fresh home with nothing written by the test
# before nolt starts, worked only through the accessibility tree by the names a person reads:
#   - past the welcome screen ("Skip for now"), a new meeting's "Import audio…" takes a recording
#     in which two espeak-ng voices (f2 and m3) take turns, and "Process audio" transcribes it;
#   - the transcript's "Speakers" section runs "Find speakers" with Nolt's own voice clustering
#     and then lists two voices;
#   - a voice's "Name…" opens its name editor, whose "Save name" names it in the meeting's file;
#   - "Review speakers…" opens the review window, whose "Move selected to…" moves the chosen
#     group's shown passages to the named voice and "Undo speaker change" takes the move back;
#     a passage's "Listen" plays it in the window's player, its "Change speaker" moves it alone
#     (each named by the passage's time);
#     "Review speakers…" again brings the same window forward rather than opening a second;
#   - a name written in "My notes" is offered as a chip in the other voice's name editor, and
#     choosing it and "Save name" names that voice;
#   - Settings' Recording tab names the speaker model Find speakers uses, and offers no download.
# Screenshots of the section, the window and the settings go to the artifacts.
#   app-speakers.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-speakers.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-speakers: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/voices-tools.sh"
library="$XDG_DATA_HOME/Nolt"
# Finding speakers and transcribing run under the sanitizers.
window_wait=180

start_app
transcribe_two_voice_meeting
wait_for_names "Speakers" "Find speakers"

press "Find speakers"
wait_for_meeting 'any(a["turns"] for a in meeting.get("speakerAnalyses", []))' "the speaker analysis"
wait_for_names "Find again" "Options for ⁨Speaker 1⁩" "Options for ⁨Speaker 2⁩"
wait_gone "Options for ⁨Speaker 3⁩"
screenshot e2e-speakers-panel.png

press "Options for ⁨Speaker 2⁩"
press "Name…" --role "menu item"
wait_for_names "Who is Speaker 2?" "Save name"
type_into "Name" "Priya"
press "Save name"
wait_for_names "Options for ⁨Priya⁩"
wait_for_meeting '[s.get("name") for s in meeting["speakers"]] == ["Priya"]' "the speaker named"
screenshot e2e-speakers-named.png

# The review window: the shown passages moved to Priya, then the move undone.
press "Review speakers…"
wait_for_names "Review speakers" "Voice groups" "Move selected to…" "Undo speaker change"
wait_for_name_starting "Select passage at "
a11y activate "Review speakers"
press "Select shown"
press "Move selected to…"
press "Priya" --role "menu item"
wait_for_names "Selected passages moved."
wait_for_meeting 'meeting.get("speakerAssignments")' "the passages moved"
screenshot e2e-speakers-review.png
press "Undo speaker change"
wait_for_names "Speaker change undone."
wait_for_meeting 'not meeting.get("speakerAssignments")' "the move undone"

# One passage: heard in the window's own player, then moved alone and moved back.
# Each passage's buttons are named by its time, as its check box is.
read_names
time="$(sed -n 's/^Select passage at //p' "$XDG_RUNTIME_DIR/accessible-names.txt" | sed -n 1p)"
[ -n "$time" ] || fail "the review window lists no passage"
press "Listen to passage at $time" --within "Review speakers"
wait_for_names "Source passage" "Close playback" --within "Review speakers"
screenshot e2e-speakers-review-listen.png
press "Change speaker of passage at $time" --within "Review speakers"
press "Priya" --role "menu item"
wait_for_names "Passage moved."
wait_for_meeting 'len(meeting.get("speakerAssignments", [])) == 1' "the one passage moved"
press "Undo speaker change"
wait_for_meeting 'not meeting.get("speakerAssignments")' "the passage move undone"
# The meeting's window is open: asking again brings it forward, still holding its outcome.
a11y activate "Nolt"
press "Review speakers…"
wait_for_names "Speaker change undone."
a11y activate "Review speakers"
keys Escape
wait_gone "Voice groups"

# A name in the person's notes is offered for the other voice and names it with one choice.
type_into "My notes" "Omar joined from the lab." --role text
wait_for_meeting '"Omar" in meeting.get("roughNotes", "")' "the notes saved"
press "Options for ⁨Speaker 1⁩"
press "Name…" --role "menu item"
wait_for_names "Who is Speaker 1?" "From this meeting" "Omar"
screenshot e2e-speakers-suggestions.png
press "Omar"
press "Save name"
wait_for_names "Options for ⁨Omar⁩"
wait_for_meeting 'sorted(s.get("name") for s in meeting["speakers"]) == ["Omar", "Priya"]' "the chip's name saved"

# Settings' Recording tab: Nolt's own voice separation is here; the NVIDIA model is not, so it
# is neither offered nor listed, and nothing offers to download it.
open_settings_tab "Recording"
# The section lies below the fold of the grown tab: found where it lies.
wait_for_names "Speaker model" "Standard (VBx) · On this computer" --hidden
wait_gone "NVIDIA Nemotron 3 · Not available on this computer"
wait_gone "Download"
screenshot e2e-speakers-settings.png

stop_app
