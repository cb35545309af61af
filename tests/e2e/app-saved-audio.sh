#!/usr/bin/env bash
# A new person listens again to what they recorded, in one launch on a fresh home with nothing
# written by the test, worked only through the accessibility tree by the names a person reads:
# past the welcome screen, a new meeting records through the recording setup with speech in both
# tracks, and once it is stopped the meeting lists its saved recordings. Playing the microphone's
# recording opens the playback bar ("Pause playback", "Forward 15 seconds", the position and the
# speed), whose sound reaches the speakers' monitor; played to its end, the Playback menu's
# Ctrl+Alt+Space starts it over, "Pause playback" pauses it and Ctrl+Alt+Period closes it. A screenshot of the bar goes to the artifacts.
#   app-saved-audio.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-saved-audio.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-saved-audio: $*" >&2; [ -f "$log" ] && tail -50 "$log" >&2; exit 1; }
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Untitled meeting" "Start recording"
press "Start recording"
wait_for_names "Recording setup" "Start 8-second check"
pass_audio_check
start_through_setup
speak_both 1
finish_speaking
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
wait_for_tracks 2
window_wait=180 wait_for_log '"event":"transcription.finish"'
# This build has no note writer: its alert is put away, as a person would.
wait_for_names "Notes weren't written"
press "Not now"
wait_gone "Notes weren't written"

# Each track is one recording, however many part files it was saved in.
wait_for_names "· 2 recordings" "Play Microphone"
press "Play Microphone"
wait_for_names "Recording playback" "Pause playback" "Forward 15 seconds" "Back 15 seconds" \
  "Recording position" "Playback speed" "Close playback"

# The recording reaches the speakers while the bar says it plays.
parec --device=speakers.monitor --file-format=wav --rate=16000 --channels=1 "$XDG_RUNTIME_DIR/heard.wav" &
listening=$!
sleep 2
kill "$listening" 2>/dev/null || true
wait "$listening" 2>/dev/null || true
heard="$(loudest "$XDG_RUNTIME_DIR/heard.wav")"
awk -v level="$heard" 'BEGIN { exit !(level > -40) }' || fail "the speakers heard nothing while it played (loudest $heard dB)"
screenshot e2e-saved-audio-bar.png

# Played to its end, it starts over from the Playback menu's Ctrl+Alt+Space.
wait_for_names "Resume playback"
a11y activate "Nolt"
keys ctrl+alt+space
wait_for_names "Pause playback"
press "Pause playback"
wait_for_names "Resume playback"
keys ctrl+alt+period
wait_gone "Close playback"
stop_app
echo "app-saved-audio: recorded, played in the playback bar, paused and closed; screenshot in $artifacts/e2e-saved-audio-bar.png"
