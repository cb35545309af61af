#!/usr/bin/env bash
# A new person listens again to what they recorded, in one launch on a fresh home with nothing
# written by the test, worked only through the accessibility tree by the names a person reads:
# past the welcome screen, a new meeting records through the recording setup with speech in both
# tracks, and once it is stopped the meeting lists its saved recordings. Playing the microphone's
# recording opens the playback bar ("Pause playback", the skip forward, the position and the
# speed), whose sound reaches the speakers' monitor; played to its end, the Playback menu's
# Ctrl+Alt+Space starts it over, "Pause playback" pauses it and Ctrl+Alt+Period closes it.
# "Attach file…" then adds a photo that exiftool tagged with a place, gone to and picked in the
# file panel as a person does, and "Story chapters…" makes
# a chapter of the first passage and the photo ("New chapter", "Preview sharing copy", "Save
# reviewed chapter") that "Export folder…" writes as a folder: its clip is read by ffprobe, its
# photo carries no place, and python3's html.parser finds the page's policy and no script. A screenshot of the bar goes to the artifacts.
#   app-saved-audio.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-saved-audio.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-saved-audio: $*" >&2
  [ -f "$log" ] && tail -50 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
. "$here/setup-tools.sh"

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
record_new_meeting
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
# What the speakers play is recorded from before the press until the recording has played to
# its end.
parec --device=speakers.monitor --file-format=wav --rate=16000 --channels=1 "$XDG_RUNTIME_DIR/heard.wav" &
listening=$!
sleep 0.5
press "Play Microphone"
skip="$(constant_of app/playback/SavedAudioPlayback.h skipSeconds) seconds"
wait_for_names "Recording playback" "Forward $skip" "Back $skip" "Recording position" \
  "Playback speed" "Close playback"
screenshot e2e-saved-audio-bar.png
wait_for_names "Resume playback"
sleep 0.5
kill "$listening" 2>/dev/null || true
wait "$listening" 2>/dev/null || true
heard="$(loudest "$XDG_RUNTIME_DIR/heard.wav")"
awk -v level="$heard" 'BEGIN { exit !(level > -40) }' || fail "the speakers heard nothing while it played (loudest $heard dB)"

# Played to its end, it starts over from the Playback menu's Ctrl+Alt+Space.
a11y activate "Nolt"
keys ctrl+alt+space
wait_for_names "Pause playback"
press "Pause playback"
wait_for_names "Resume playback"
keys ctrl+alt+period
wait_gone "Close playback"

# A photo tagged with where it was taken, in the person's pictures, attached to the meeting.
photo="$HOME/Pictures/porch.jpg"
mkdir -p "$HOME/Pictures"
ffmpeg -nostdin -loglevel error -f lavfi -i color=c=green:s=640x480 -frames:v 1 "$photo" || fail "ffmpeg made no photo"
exiftool -q -overwrite_original -GPSLatitude=48.8584 -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E "$photo"
exiftool -s -GPSLatitude "$photo" | grep GPSLatitude >/dev/null || fail "exiftool did not tag the photo"
press "Add"
press "Attach file…" --role "menu item"
wait_for_names "Attach" "Cancel"
pick_in_file_panel "Nolt" "$photo" "Attach"
wait_gone "Attach"
wait_for_names "porch.jpg"

# A chapter of the first passage and the photo, reviewed and exported.
passage="$(meeting_files | sed -n 1p | xargs /usr/bin/python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["transcriptSegments"][0]["text"])')"
press "Add"
press "Story chapters…" --role "menu item"
wait_for_names "Make a chapter" "New chapter"
press "New chapter"
wait_for_names "Build a chapter" "Chapter title" "Preview sharing copy" "Audio passages (0 selected)"
# Both tracks may carry the same words (the call plays what the room hears): the first is chosen.
press "$passage" --within "Story chapters" --nth 1
press "porch.jpg" --within "Story chapters"
wait_for_names "Audio passages (1 selected)" "Photos (1 selected)"
screenshot e2e-story-chapter-editor.png
# The meeting may still change as its new photo is indexed or its notes are written, which
# drops a copy being shown, reviewed or saved ("The meeting changed. Preview the sharing copy
# again."), at whichever step a loaded machine has reached: a person previews and reviews it
# again.
notice="This is everything that will be shared: text below, 1 audio clip, and 1 resized photo."
reviewed="I reviewed this sharing copy, including the clip boundaries, and it is ready to share."
shown() { a11y_ask 20 "$@" >/dev/null 2>&1; }
shot=
for attempt in $(seq 5); do
  press "Preview sharing copy"
  if shown wait-prefix "$notice" && shown wait "Review the sharing copy" "$reviewed" "Listen to selected range"; then
    [ -n "$shot" ] || { screenshot e2e-story-chapter-copy.png; shot=1; }
    if shown press "$reviewed" && shown press "Save reviewed chapter" &&
      shown wait "1 audio passage · 1 photo · Reviewed for sharing"; then
      break
    fi
  fi
  [ "$attempt" -lt 5 ] || fail "the chapter was never saved as reviewed"
done
press "Export folder…"
wait_for_names "Export reviewed chapter" "Export folder"
shared="$XDG_RUNTIME_DIR/Shared chapter"
a11y activate
keys ctrl+l
a11y write "$shared"
keys Return
wait_until "wrote the chapter's folder" test -f "$shared/index.html"
wait_for_names "1 audio passage · 1 photo · Reviewed for sharing" "Export folder…"
[ "$(ls "$shared" | tr '\n' ' ')" = "chapter.md clip-01.m4a index.html photo-01.jpg " ] || fail "the folder holds $(ls "$shared")"
! exiftool -s -GPSLatitude "$shared/photo-01.jpg" | grep GPS >/dev/null || fail "the shared photo still says where it was taken"
length="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$shared/clip-01.m4a")"
awk -v seconds="$length" 'BEGIN { exit !(seconds > 0.2) }' || fail "the clip is $length s long"
/usr/bin/python3 - "$shared/index.html" <<'PY' || fail "the page is not what it should be"
import html.parser, sys
class Page(html.parser.HTMLParser):
    policy = None
    tags = []
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        attrs = dict(attrs)
        if attrs.get("http-equiv") == "Content-Security-Policy":
            Page.policy = attrs["content"]
page = Page()
page.feed(open(sys.argv[1], encoding="utf-8").read())
assert page.policy.startswith("default-src 'none';"), page.policy
assert "script" not in page.tags and page.tags.count("audio") == 1 and page.tags.count("img") == 1, page.tags
PY
stop_app
echo "app-saved-audio: recorded, played in the playback bar, paused and closed, then a reviewed chapter exported; screenshots in $artifacts/e2e-saved-audio-bar.png and e2e-story-chapter-*.png"
