# The recording setup as a new person goes through it, through the accessibility tree; sourced
# inside the private session and sound server by the scripts that record, after window-tools.sh
# and recording-tools.sh, with $log, $app and fail() set by the script.
#
#   speak_both TIMES            speaks into the microphone's and the speakers' sinks at once,
#                               TIMES times over, in the background
#   finish_speaking             waits for what speak_both started
#   speak_through_check         with the audio check started: speech in both tracks until
#                               the check says Ready
#   pass_audio_check            on the open "Recording setup" sheet: $check_button, then
#                               speak_through_check
#   start_through_setup         from there: "Continue", then the sheet's "Start recording", which
#                               starts the waiting recording and, with "Remember my choice" left
#                               on, remembers the choice
#   record_new_meeting          from the window: File → "New Meeting", its "Start recording", and
#                               the recording setup's check and start, the first time a new
#                               person records

speakers=()
speak_both() {
  for sink in room speakers; do
    (for _ in $(seq "$1"); do say "$sink"; done) &
    speakers+=($!)
  done
}
finish_speaking() {
  for speaker in "${speakers[@]}"; do wait "$speaker" || fail "speaking into the sinks failed"; done
  speakers=()
}

# The check's seconds count from when its capture has started, which a loaded machine can
# put off by seconds: speech goes on until the verdict rather than for a fixed time.
speak_through_check() {
  local verdict="$XDG_RUNTIME_DIR/check-verdict"
  rm -f "$verdict"
  for sink in room speakers; do
    (until [ -e "$verdict" ]; do say "$sink"; done) &
    speakers+=($!)
  done
  wait_for_name_starting "Listening…"
  wait_for_name_starting "Ready. Nolt saved audible sound from your microphone and from other apps"
  touch "$verdict"
  finish_speaking
}

pass_audio_check() {
  press "$check_button"
  speak_through_check
}

start_through_setup() {
  press "Continue"
  wait_for_names "Not now"
  press "Start recording" --within "Recording setup"
  wait_gone "Recording setup"
  wait_for_log '"event":"recording.start"'
}

record_new_meeting() {
  press "File"
  press "New Meeting" --role "menu item"
  wait_for_names "Untitled meeting" "Start recording"
  press "Start recording"
  wait_for_names "Recording setup" "$check_button"
  pass_audio_check
  start_through_setup
}
