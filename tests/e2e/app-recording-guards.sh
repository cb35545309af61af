#!/usr/bin/env bash
# The guards around a recording, as a new person meets them, on a fresh home with nothing written
# by the test, under openbox, worked only through the accessibility tree by the names a person
# reads: past the welcome ("Skip for now"), the Privacy tab's "Recording consent" section takes an
# edited disclosure; a new meeting's "Start recording" goes through the recording setup; the
# recording strip shows, "Copy disclosure" puts the edited text on the clipboard and the floating
# pill reads "Recording 0…" (minutes and seconds), kept above and on every workspace (xprop); "Someone objects",
# "Stop and delete their audio…" deletes the system track and keeps the microphone's; a second
# recording, discarded, leaves the first run's file; a third, killed with SIGKILL, is listed
# after the relaunch by "Recording Recovery…" with its recovered audio to process. Screenshots of the
# consent section, the strip, the pill and the recovery window go to the artifacts.
#   app-recording-guards.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-recording-guards.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-recording-guards: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

disclosure="Heads up: Nolt records {meeting} for my notes."
tracks() { find "$library/meetings" -name "$1-*.m4a" 2>/dev/null | sort; }

start_window_manager

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."

# The disclosure is written to the library as it is typed, outside the settings draft.
open_settings_tab "Privacy"
wait_for_names "Recording consent" "Disclosure message"
type_into "Disclosure message" "$disclosure"
wait_until "saved the edited disclosure" grep -qF "Heads up: Nolt records" "$library/consent-preferences.json"
screenshot e2e-recording-guards-privacy.png
keys Escape
a11y activate

record_new_meeting
speak_both 2

wait_for_names "Disclosure reminder" "Someone objects" "Mark consent moment"
press "Copy disclosure" --within "Disclosure reminder"
wait_until "put the edited disclosure on the clipboard" \
  sh -c 'xclip -selection clipboard -o 2>/dev/null | grep -F "Heads up: Nolt records this meeting for my notes." >/dev/null'
# The pill counts the recording's time; on a loaded machine the steps above can take a minute.
wait_for_name_starting "Recording 0"
pill="$(xdotool search --name "^Nolt recording indicator$" | sed -n 1p)"
[ -n "$pill" ] || fail "no window of the recording pill"
# Above the others; on every workspace, which openbox records as the desktop "all"
# (0xFFFFFFFF) rather than as _NET_WM_STATE_STICKY.
states="$(xprop -id "$pill" _NET_WM_STATE _NET_WM_DESKTOP)"
case "$states" in *_NET_WM_STATE_ABOVE*) ;; *) fail "the pill's window is not kept above ($states)" ;; esac
case "$states" in
  *_NET_WM_STATE_STICKY* | *"_NET_WM_DESKTOP(CARDINAL) = 4294967295"*) ;;
  *) fail "the pill's window is not on every workspace ($states)" ;;
esac
screenshot e2e-recording-guards-strip.png
eval "$(xdotool getwindowgeometry --shell "$pill")"
ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" -frames:v 1 \
  "$artifacts/e2e-recording-guards-pill.png" || fail "no screenshot of the pill"
finish_speaking

# The other side's audio goes; the microphone's stays.
press "I've shared it"
wait_gone "Disclosure reminder"
press "Someone objects"
press "Stop and delete their audio…" --role "menu item"
press "Stop and delete their audio" --within "Stop and delete the other participants' audio?"
wait_for_log '"event":"recording.stop"'
wait_until "deleted the system track" sh -c "[ -z \"\$(find '$library/meetings' -name 'system-*.m4a')\" ]"
first_mic="$(tracks microphone)"
[ -n "$first_mic" ] || fail "the microphone track went with the other side's"
press "OK" --within "Nolt"
window_wait=180 wait_for_log '"event":"transcription.finish"'
# No note writer is set up on a fresh home: the notes wait.
a11y wait "Not now" --within "Notes weren't written"
press "Not now" --within "Notes weren't written"

# A second recording of the meeting, discarded, takes only its own files.
press "Add"
press "Record more" --role "menu item"
wait_for_log '"event":"recording.start"' 2
speak_both 1
finish_speaking
press "Someone objects"
press "Stop and discard everything recorded…" --role "menu item"
press "Stop and delete everything" --within "Stop and discard this recording?"
wait_for_log '"event":"recording.stop"' 2
wait_for_names "The recording was stopped and everything it captured was deleted. Nothing was transcribed."
[ "$(tracks microphone)" = "$first_mic" ] || fail "the discard left $(tracks microphone), not the first run's $first_mic"
[ -z "$(tracks system)" ] || fail "the discard left system tracks: $(tracks system)"
press "OK" --within "Nolt"

# A third recording, of a new meeting, is cut short by SIGKILL; after the relaunch the recovery
# window lists it.
press "File"
press "New Meeting" --role "menu item"
press "Start recording"
wait_for_log '"event":"recording.start"' 3
speak_both 2
finish_speaking
# Killed once both tracks hold some seconds of audio in their open segments.
sleep 2
kill -KILL "$app"
wait "$app" 2>/dev/null || true
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$nolt" >>"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"' 2
press "File"
press "Recording Recovery…" --role "menu item"
# Launch recovery marks the interrupted meeting as needing attention and attaches its audio:
# the card offers that audio for processing.
a11y wait "Work needs attention" "Process saved audio" --within "Recording recovery"
a11y wait-prefix "Nolt quit unexpectedly at"
screenshot e2e-recording-guards-recovery.png
press "Done" --within "Recording recovery"
wait_gone "Process saved audio"
stop_app

echo "app-recording-guards: disclosure, strip, pill, removal, discard and recovery checked; screenshots in $artifacts/e2e-recording-guards-*.png"
