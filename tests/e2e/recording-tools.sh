# What the end-to-end scripts that record share; sourced inside the private session and sound
# server, with $log, $app and fail() set by the script.
#
#   say SINK                    plays a sentence spoken by espeak-ng into SINK and waits
#   wait_for_tracks COUNT       waits until the library holds COUNT finished recordings, each
#                               with sound in it
#   meeting_files               the meeting.json files of the library
#   meetings_say EXPRESSION     ends with 0 when the Python EXPRESSION is true over `meetings`, the
#                               records of the library's meeting files

library="$XDG_DATA_HOME/Nolt"
script_text="the meeting will start at ten o'clock tomorrow morning"

say() {
  local voice="$XDG_RUNTIME_DIR/voice.wav"
  # Written aside and moved in whole: speakers start at once, and one must never play the
  # half-written file of another.
  if [ ! -f "$voice" ]; then
    espeak-ng -v en-us+f2 -s 140 -w "$voice.$BASHPID" "$script_text" || fail "espeak-ng failed"
    mv -f "$voice.$BASHPID" "$voice"
  fi
  paplay --latency-msec=50 --device="$1" "$voice" || fail "paplay into $1 failed"
}

meeting_files() { find "$library/meetings" -name meeting.json 2>/dev/null; }

# The loudest moment of an audio file in dB (0 is full scale).
loudest() {
  ffmpeg -nostdin -hide_banner -nostats -i "$1" -af volumedetect -f null - 2>&1 | sed -n 's/.*max_volume: \(-\{0,1\}[0-9.]*\) dB.*/\1/p'
}

wait_for_tracks() {
  local tracks
  for _ in $(seq 600); do
    tracks="$(find "$library/meetings" -name '*.m4a' 2>/dev/null | wc -l)"
    if [ "$tracks" -ge "$1" ] && [ -z "$(find "$library/meetings" -name '*.aac' 2>/dev/null)" ]; then break; fi
    sleep 0.1
  done
  [ "$tracks" -ge "$1" ] || fail "the library holds $tracks finished recordings, not $1"
  while IFS= read -r track; do
    level="$(loudest "$track")"
    [ -n "$level" ] || fail "ffmpeg could not measure $track"
    awk -v level="$level" 'BEGIN { exit !(level > -30) }' || fail "$track is silent (loudest $level dB)"
  done < <(find "$library/meetings" -name '*.m4a')
}

meetings_say() {
  /usr/bin/python3 - "$library" "$1" <<'PY'
import glob, json, sys
library, expression = sys.argv[1:]
try:
    meetings = [json.load(open(path)) for path in glob.glob(library + "/meetings/*/meeting.json")]
    value = eval(expression)
except (OSError, ValueError, KeyError, StopIteration):
    sys.exit(1)
sys.exit(0 if value else 1)
PY
}
