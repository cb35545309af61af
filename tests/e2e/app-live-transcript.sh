#!/usr/bin/env bash
# The live transcript of a new person's first recording, in one launch on a fresh home with
# nothing written by the test, worked only through the accessibility tree by the names a person
# reads: past the welcome screen, "New Meeting" and "Start recording" go through the recording
# setup's audio check to the recording, whose transcript column is the "Live transcript" panel.
# While espeak-ng speaks into the call output, the panel shows PocketSphinx's words as the call's
# passages, and the call location picker and a passage's speaker carry their help texts for a
# screen reader; "Pin this moment" keeps a moment marker on the meeting; the options menu's "Turn off
# live transcript" says so in the status line, and "Turn on live transcript" brings it back to
# "Live". "Live speaker guesses" asks first; after "Enable guesses", two espeak-ng voices (f2
# and m3) taking turns in the call are labelled "Probable Speaker 1" and "Probable Speaker 2".
# The wheel scrolls the passages up, which offers "Jump to live"; pressing it follows the
# newest text again.
# After "Stop recording" the meeting's file holds no live row: its transcript is the one
# made from the recording. Settings → Recording shows the same switch, on and "Ready for the
# next recording"; unchecking it there turns guesses off at once, and checking it again asks
# first, where "Not now" leaves them off. Screenshots of the panel, its guesses and the
# settings section go to the artifacts.
#   app-live-transcript.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-live-transcript.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-live-transcript: $*" >&2
  [ -f "$log" ] && tail -30 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/accessible-names.txt" ] && tail -40 "$XDG_RUNTIME_DIR/accessible-names.txt" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"
started=$(date +%s)
took() { echo "app-live-transcript: $1 after $(($(date +%s) - started)) s"; }

# A value of the meeting's file, read by a Python expression over its document `m`.
meeting_value() {
  /usr/bin/python3 -c 'import json, sys
m = json.load(open(sys.argv[2]))
print(eval(sys.argv[1]))' "$1" "$(meeting_files | sed -n 1p)"
}

# Waits until a shown live passage of the call ("Them") holds one of the spoken words; prints it.
wait_for_live_words() {
  local passage deadline=$(($(date +%s) + 90))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    read_names
    passage="$(grep -E '^[0-9]+ (second|minute)s?.*: .*\b(meeting|will|start|ten|tomorrow|morning|clock)\b' \
      "$XDG_RUNTIME_DIR/accessible-names.txt" | sed -n 1p || true)"
    [ -n "$passage" ] && { echo "$passage"; return; }
    sleep 0.5
  done
  fail "no live passage showed the spoken words"
}

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
record_new_meeting
took "recording started"

wait_for_names "Live transcript" "Live transcript options" \
  "Live · provisional — the saved transcript is made from the recording after you stop"
wait_for_names "Live transcript status: Live"
(for _ in 1 2 3; do say speakers; done) &
speaker=$!
passage="$(wait_for_live_words)"
took "the live transcript showed \"$passage\""
wait "$speaker" || fail "speaking into the call output failed"
# The first words may still be changing: the spoken sentence ends as a final passage.
for _ in $(seq 30); do
  read_names
  grep -q "still being recognized" "$XDG_RUNTIME_DIR/accessible-names.txt" || break
  sleep 0.5
done
final="$(grep -E '^[0-9]+ (second|minute)s?[^,]*: ' "$XDG_RUNTIME_DIR/accessible-names.txt" | sed -n 1p || true)"
[ -n "$final" ] || fail "no final live passage"
screenshot e2e-live-transcript-panel.png
# The call's place and a passage's speaker say what they mean to whoever asks.
[ "$(a11y description "Where is the call playing?")" = \
  "Changes speaker-label interpretation, not the recording or its audio sources." ] ||
  fail "the call location picker has no help text"
[ "$(a11y description "Them" --within "$final")" = \
  "Live speaker guesses are provisional. Review the saved transcript after stopping." ] ||
  fail "a passage's speaker has no help text"

press "Pin this moment from Them" --within "$final"
for _ in $(seq 50); do
  [ "$(meeting_value 'len(m.get("momentMarkers", []))')" -ge 1 ] && break
  sleep 0.2
done
[ "$(meeting_value 'len(m.get("momentMarkers", []))')" -ge 1 ] || fail "the pinned moment is not on the meeting"
[ "$(meeting_value 'm["momentMarkers"][0].get("source")')" = "system" ] || fail "the pinned moment is not the call's"
wait_for_names "Pinned moment from Them"
took "a live moment was pinned"

press "Live transcript options"
press "Turn off live transcript" --role "menu item"
wait_for_names "Live transcript status: Live transcript is off. Recording continues."
press "Live transcript options"
press "Turn on live transcript" --role "menu item"
wait_for_names "Live transcript status: Live"
took "the live transcript went off and on"

press "Live speaker guesses"
wait_for_names "Not now" "Enable guesses"
press "Enable guesses"
wait_for_names "≤4 voices · beta"
took "live speaker guesses were enabled"
# Two voices take turns in the call, each line ending in a pause that ends its passage.
for voice in f2 m3; do
  espeak-ng -v "en-us+$voice" -s 140 -w "$XDG_RUNTIME_DIR/turn-$voice.wav" \
    "Good morning everyone, thanks for joining the planning meeting about the new release today." ||
    fail "espeak-ng failed"
done
(trap 'kill $! 2>/dev/null; exit 143' TERM
for _ in 1 2; do
  for voice in f2 m3; do
    paplay --latency-msec=50 --device=speakers "$XDG_RUNTIME_DIR/turn-$voice.wav" & wait $! || exit 1
    sleep 1.5 & wait $!
  done
done) &
speaker=$!
window_wait=120 wait_for_names "Probable Speaker 1" "Probable Speaker 2"
# Once both voices are told apart the turns still to come are not needed: they are stopped
# (143), and every turn played before that must have played.
kill "$speaker" 2>/dev/null || true
status=0
wait "$speaker" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 143 ] || fail "speaking into the call output failed"
screenshot e2e-live-speaker-guesses.png
took "both voices were labelled"

# The wheel over the newest passage's speaker scrolls the list up: it stops following and
# offers "Jump to live", which brings the newest text back and follows it again.
read -r x y width height _ < <(a11y extents --role label |
  grep -E $'\t(Them|Probable Speaker [0-9]+)$' | tail -1 | tr '\t' ' ') || true
[ -n "${height:-}" ] || fail "no live passage's speaker on the screen"
xdotool mousemove --sync $((x + width / 2)) $((y + height / 2)) click --repeat 10 --delay 50 4
wait_for_names "Jump to live"
[ "$(a11y description "Jump to live")" = "Scrolls to the newest live text and keeps following it" ] ||
  fail "\"Jump to live\" does not say what it does"
screenshot e2e-live-jump-to-live.png
press "Jump to live"
wait_gone "Jump to live"
took "\"Jump to live\" followed the newest text again"

press "Stop recording" --within "Nolt"
wait_for_log '"event":"recording.stop"'
# Live text is never stored: until the recording's own transcription, the file has no passage.
[ "$(meeting_value 'len(m.get("transcriptSegments", []))')" = "0" ] || fail "live rows were saved as the transcript"
window_wait=180 wait_for_log '"event":"transcription.finish"'
took "the recording was transcribed"

# The same switch in Settings → Recording, applied at once, without "Save settings".
conf="$XDG_CONFIG_HOME/Nolt/Nolt.conf"
grep -q '^liveSpeakerGuessesEnabled=true' "$conf" || fail "the guesses' switch was not kept: $(cat "$conf")"
open_settings_tab "Recording"
# Below the fold of a small screen: found, not scrolled to; the wheel brings it up for the picture.
wait_for_names "Live speaker guesses" "Ready for the next recording" --hidden
xdotool mousemove 400 400 click --repeat 2 5
screenshot e2e-live-speaker-settings.png
press "Live speaker guesses" --role "check box" --hidden
wait_until "turned the guesses off" grep -q '^liveSpeakerGuessesEnabled=false' "$conf"
press "Live speaker guesses" --role "check box" --hidden
press "Not now" --within "Settings"
sleep 1
grep -q '^liveSpeakerGuessesEnabled=false' "$conf" || fail "\"Not now\" turned the guesses on"
keys Escape
took "the settings' switch turned the guesses off"
stop_app
echo "app-live-transcript: live words shown, pinned, switched off and on, two voices guessed, jumped to live, the settings' switch; screenshots in $artifacts"
