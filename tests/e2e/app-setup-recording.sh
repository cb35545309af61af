#!/usr/bin/env bash
# Setting up recording from the welcome screen, in one launch on a fresh home with nothing written
# by the test, worked only through the accessibility tree by the names a person reads:
#  - "Set up recording" goes through the four steps: the microphone step names the sound server's
#    default input and offers its inputs (a webcam's microphone, which hears the room, is chosen
#    there and becomes the default input), the system-audio step its default output, the audio check passes with speech
#    in both sinks, the last step shows the AI chooser's on-this-computer path, and "Finish" opens
#    the library; a new meeting's "Start recording" then records at once;
#  - after the default output changes (a headset plugged in: a third sink made the default), a
#    start asks again through the "Recording setup" sheet, whose "Start recording" then records;
#  - Settings → Setup → "Review devices and test audio" shows the recording setup page with the
#    devices (a headset's microphone plugged in meanwhile is listed after "Recheck" and chosen
#    there), the transcription engines, both sources, and "Done"; its audio check sheet, with
#    speech into the microphone only, shows a result for each track and copies the technical
#    details to the clipboard.
# Screenshots of each setup step, the page and the sheet go to the artifacts.
#   app-setup-recording.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-setup-recording.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-setup-recording: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && grep -v "^{" "$XDG_RUNTIME_DIR/nolt.out" | grep -v "^ *#[0-9]* 0x[0-9a-f]* *(/lib" | sed -n 1,60p >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"
started=$(date +%s)
took() { echo "app-setup-recording: $1 after $(($(date +%s) - started)) s"; }

# A new meeting from the File menu, shown before its "Start recording" is pressed: the last
# meeting's button, still in the tree while its view goes, would take the press instead.
new_meeting() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "Ready for the conversation" "Start recording"
}

# Starts a new meeting's recording and stops it again; the meeting must record at once.
record_at_once() {
  local starts
  starts="$(grep -c '"event":"recording.start"' "$log" || true)"
  new_meeting
  press "Start recording"
  wait_for_log '"event":"recording.start"' $((starts + 1))
  wait_for_names "Stop recording"
  press "Stop recording" --within "Nolt"
  wait_for_log '"event":"recording.stop"' $((starts + 1))
}

# Moves the shown "Microphone" picker one input on (Down) or back (Up) with the keyboard, which
# chooses that input; the picker is in the window titled $2 when given.
choose_microphone() {
  a11y activate ${2:+"$2"}
  a11y focus "Microphone" --role "combo box"
  wait_for_focus "Microphone"
  keys "$1"
}

# A second input: a webcam's microphone that hears what plays into the room.
pactl load-module module-remap-source master=room.monitor source_name=webcam \
  source_properties=device.description=Webcam >/dev/null
start_app

# --- The four steps of the first run -----------------------------------------------------------
press "Set up recording"
wait_for_names "Step 1 of 4" "Let Nolt hear your side of the call"
wait_for_name_starting "Nolt records “⁨Monitor of Room⁩”"
choose_microphone Down
wait_for_name_starting "Nolt records “⁨Webcam⁩”"
[ "$(pactl get-default-source)" = webcam ] || fail "choosing the webcam did not make it the default input"
screenshot e2e-setup-step1-microphone.png
press "Continue"
wait_for_names "Step 2 of 4" "Let Nolt hear the other people"
wait_for_name_starting "Nolt records what plays on ⁨Speakers⁩"
screenshot e2e-setup-step2-system-audio.png
press "Continue"
wait_for_names "Step 3 of 4" "Check that both sides are saved"
pass_audio_check
took "the first run's audio check said Ready"
screenshot e2e-setup-step3-check.png
press "Continue"
wait_for_names "Step 4 of 4" "Choose how Nolt's AI works"
wait_for_names "Private — everything stays on this computer"
screenshot e2e-setup-step4-ai.png
press "Finish"
wait_for_names "Your conversations, connected."
record_at_once
took "a new meeting recorded at once after the setup"

# --- A headset plugged in: the next start asks again -------------------------------------------
pactl load-module module-null-sink sink_name=headset sink_properties=device.description=Headset >/dev/null
pactl set-default-sink headset
starts="$(grep -c '"event":"recording.start"' "$log" || true)"
new_meeting
press "Start recording"
wait_for_names "Recording setup"
sleep 1
[ "$(grep -c '"event":"recording.start"' "$log" || true)" = "$starts" ] || fail "a start after the output changed recorded without asking"
screenshot e2e-setup-changed-output.png
press "Continue" --within "Recording setup"
press "Start recording" --within "Recording setup"
wait_for_log '"event":"recording.start"' $((starts + 1))
press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"' $((starts + 1))
took "after the output changed, the start asked again and recorded"

# --- The recording setup page of Settings ------------------------------------------------------
open_settings_tab "Setup"
# The button waits for the last recording to have fully stopped.
for _ in $(seq 30); do
  press "Review devices and test audio"
  A11Y_PID="$app" A11Y_TIMEOUT=2 "$a11y_driver" wait "Audio devices for this meeting" >/dev/null 2>&1 && break
done
wait_for_names "Set up recording" "Audio devices for this meeting" "Choose transcription" "Nolt microphone: Webcam"
# A headset plugged in while the page is open: "Recheck" lists its microphone, which is chosen.
pactl load-module module-remap-source master=room.monitor source_name=headset_mic \
  source_properties=device.description=Headset >/dev/null
press "Recheck"
choose_microphone Down Settings
wait_for_names "Nolt microphone: Headset"
[ "$(pactl get-default-source)" = headset_mic ] || fail "choosing the headset on the page did not make it the default input"
# The sources card is further down the page: scroll to it with the mouse wheel, as a person does.
settings_window="$(xdotool search --onlyvisible --all --pid "$app" --name Settings | sed -n 1p)"
xdotool mousemove --window "$settings_window" 380 400 click --repeat 8 --delay 50 5
wait_for_name_starting "2. System audio: "
screenshot e2e-setup-page.png

# The page's audio check sheet, with speech into the microphone only: the microphone's track has
# sound, the headset's system audio stays silent, so the check asks for support and its technical
# details go to the clipboard.
press "Run audio check"
wait_for_names "Check both audio tracks" "Start audio check" "Input: Headset" "Output: Headset"
screenshot e2e-setup-check-sheet.png
press "Start audio check"
verdict="$XDG_RUNTIME_DIR/check-verdict"
rm -f "$verdict"
(until [ -e "$verdict" ]; do say room; done) &
speakers+=($!)
wait_for_name_starting "Recording test… "
wait_for_names "Stop early"
wait_for_names "Run check again" "Follow the steps below, then run the check again"
touch "$verdict"
finish_speaking
wait_for_names "Microphone" "Sound and a playable recording were captured. Play it to confirm the content." \
  "System audio" "A recording was saved, but it is nearly silent." "Play recording Microphone" "Play recording System audio"
screenshot e2e-setup-check-result.png
press "Copy technical details"
wait_for_names "Technical details copied"
details="$(xclip -o -selection clipboard)"
[ "$(printf '%s\n' "$details" | sed -n 1p)" = "Nolt audio check" ] || fail "the clipboard holds no technical details: $details"
printf '%s\n' "$details" | grep -E '^microphone: signal, [0-9]+ buffers' >/dev/null || fail "the details miss the microphone's track: $details"
printf '%s\n' "$details" | grep -E '^system: silent, [0-9]+ buffers' >/dev/null || fail "the details miss the system track: $details"
screenshot e2e-setup-check-copied.png
press "Done" --within "Check both audio tracks"
wait_gone "Run check again"
took "the page's audio check showed both tracks and copied its details"

press "Done" --within "Set up recording"
wait_gone "Audio devices for this meeting"
took "the recording setup page showed and closed"

stop_app
echo "app-setup-recording: set up, recorded at once, asked again after the output changed; screenshots in $artifacts/e2e-setup-*.png"
