#!/usr/bin/env bash
# A capture from a phone recorder brought in as a person does it, on a fresh home with nothing
# written by the test before nolt starts, worked through the accessibility tree by the names a
# person reads:
#   - past the welcome ("Skip for now"), File → "Import Recordings…" with a ".noltcapture"
#     archive typed into the app's panel; the archive is made here as a recorder packs one (python3's
#     zipfile) from espeak-ng speech encoded by FFmpeg, an FFmpeg photo and a marker;
#   - the library's "From devices" lists the meeting; it shows "Recorded on Test recorder", its
#     photo "Photo 00:06.jpg" and the marker "Decision · 00:04";
#   - the same archive again says it was already imported, and no second meeting is made.
# Screenshots of the imported meeting and the duplicate go to the artifacts.
#   app-recorder-import.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-recorder-import.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-recorder-import: $*" >&2
  [ -n "${app:-}" ] && A11Y_PID="$app" "$a11y_driver" names >&2 || true
  [ -f "$log" ] && tail -50 "$log" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"
window_wait=180

# The capture: 12 s of speech in two segments, a photo 6 s in and a marker at 4 s.
work="$XDG_RUNTIME_DIR/capture-work"
mkdir -p "$work"
espeak-ng -v en-us -w "$work/speech.wav" "the planning call settles the launch date and the budget for the spring" ||
  fail "espeak-ng failed"
ffmpeg -loglevel error -i "$work/speech.wav" -af apad -t 6 -ar 48000 -ac 1 -c:a aac -b:a 64k -f adts "$work/0001.aac" ||
  fail "ffmpeg failed"
ffmpeg -loglevel error -ss 2 -i "$work/speech.wav" -af apad -t 6 -ar 48000 -ac 1 -c:a aac -b:a 64k -f adts \
  "$work/0002.aac" || fail "ffmpeg failed"
ffmpeg -loglevel error -f lavfi -i testsrc=size=320x240:rate=1 -frames:v 1 "$work/photo.jpg" || fail "ffmpeg failed"
capture="$XDG_RUNTIME_DIR/Planning call.noltcapture"
/usr/bin/python3 - "$work" "$capture" <<'PY'
import hashlib, json, sys, uuid, zipfile
work, archive = sys.argv[1:]
capture_id, photo_id = str(uuid.uuid4()).upper(), str(uuid.uuid4()).upper()
photo = open(work + "/photo.jpg", "rb").read()
sidecar = {
    "appVersion": "1.4 (210)",
    "audio": {"bitrate": 64000, "channels": 1, "codec": "aac", "sampleRate": 48000},
    "captureId": capture_id, "deviceKind": "iphone", "deviceName": "Test recorder",
    "startedAt": "2026-03-05T15:04:05+01:00", "endedAt": "2026-03-05T15:04:17+01:00",
    "timezone": "Europe/Berlin", "pauses": [], "recordingTitle": "Planning call",
    "segmentTimings": [
        {"name": "0001.aac", "startedAt": "2026-03-05T15:04:05+01:00", "durationSeconds": 6},
        {"name": "0002.aac", "startedAt": "2026-03-05T15:04:11+01:00", "durationSeconds": 6}],
    "photos": [{"id": photo_id, "at": 6, "byteCount": len(photo), "sha256": hashlib.sha256(photo).hexdigest()}],
    "schemaVersion": 2,
}
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
    out.writestr("capture.json", json.dumps(sidecar, indent=2, sort_keys=True))
    out.writestr("markers.json", json.dumps([{"at": 4, "label": "Decision", "source": "iphone"}]))
    for name in ("0001.aac", "0002.aac"):
        out.write(work + "/" + name, "segments/" + name)
    out.writestr("photos/" + photo_id + ".jpg", photo)
PY

start_app
press "Skip for now"
wait_for_names "Library"

import_recordings "$capture"
wait_until "showed the capture as a meeting" meetings_say \
  'any(m.get("recorderCapture", {}).get("deviceName") == "Test recorder" and len(m["audio"]) == 2 for m in meetings)'
meetings_say 'all(a["relativePath"] in ("recorder-0001.m4a", "recorder-0002.m4a") for m in meetings for a in m["audio"])' ||
  fail "the recordings are not named by their segments"
wait_for_name_starting "From devices"
from_devices="$(a11y names | grep '^From devices' | sed -n 1p || true)"
[ -n "$from_devices" ] || fail "the library lists no From devices row"
press "$from_devices"
wait_for_name_starting "⁨Planning call⁩, "
press "$(a11y names | grep '^⁨Planning call⁩, ' | sed -n 1p)"
wait_for_names "Recorded on ⁨Test recorder⁩"
wait_for_names "Photo 00:06.jpg" --hidden
wait_for_name_starting "Decision · 00:04"
screenshot e2e-recorder-import.png

# The same capture again: the import center names the meeting that holds it.
import_recordings "$capture"
wait_for_names "Already imported in “⁨Planning call⁩”."
screenshot e2e-recorder-import-duplicate.png
meetings_say 'len(meetings) == 1' || fail "the same capture made a second meeting"

stop_app
echo "app-recorder-import: imported the capture under From devices, then recognised it again; screenshots in $artifacts/e2e-recorder-import*.png"
