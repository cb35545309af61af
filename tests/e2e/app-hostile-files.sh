#!/usr/bin/env bash
# Hostile materials attached through the real file panel ("Add" → "Attach file…") of a new
# meeting: a DOCX whose document part inflates to 2 GB (made by python3's zipfile), a generated
# 10,000-page PDF and a PNG whose header declares 30,000 × 30,000 pixels. Each is kept with the
# sentence that says what was not read (the Office limit, "Pages after 100 were not indexed.",
# too many pixels), each opens in the desktop's app, the app's peak resident memory
# (/proc/<pid>/status, VmHWM) rises by less than 500 MB, and the File menu still opens. Then the
# app is killed with SIGKILL while it copies a large attachment: the next launch lists the
# meeting with the three materials it had, and no hidden partial copy stays in its folder.
#   app-hostile-files.sh <nolt program> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
artifacts="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-hostile-files.sh" "$nolt" "$artifacts"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() {
  echo "app-hostile-files: $*" >&2
  [ -f "$log" ] && tail -40 "$log" >&2
  [ -f "$XDG_RUNTIME_DIR/nolt.out" ] && tail -30 "$XDG_RUNTIME_DIR/nolt.out" >&2
  exit 1
}
. "$here/window-tools.sh"
. "$here/recording-tools.sh"

library="$XDG_DATA_HOME/Nolt"
materials="$XDG_RUNTIME_DIR/materials"
mkdir -p "$materials" "$XDG_RUNTIME_DIR/bin"

# The desktop's file opener writes down what it was given.
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$XDG_RUNTIME_DIR/opened.txt" >"$XDG_RUNTIME_DIR/bin/xdg-open"
chmod +x "$XDG_RUNTIME_DIR/bin/xdg-open"
export PATH="$XDG_RUNTIME_DIR/bin:$PATH"

/usr/bin/python3 - "$materials" <<'PY'
import struct, sys, zipfile, zlib
folder = sys.argv[1]

# A Word document whose one text part inflates to 2 GB.
with zipfile.ZipFile(folder + "/bomb.docx", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as docx:
    docx.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
    with docx.open("word/document.xml", "w", force_zip64=True) as part:
        part.write(b'<w:document xmlns:w="urn:w"><w:body><w:p><w:r><w:t>')
        chunk = b"a" * (1 << 20)
        for _ in range(2048):
            part.write(chunk)
        part.write(b"</w:t></w:r></w:p></w:body></w:document>")

# 10,000 pages, each drawing one line of text from a shared content stream.
pages = 10_000
content = b"BT /F1 24 Tf 72 700 Td (Quarterly plan) Tj ET"
objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
           b"<< /Type /Pages /Count %d /Kids [%s] >>" % (pages, b" ".join(b"%d 0 R" % (5 + n) for n in range(pages))),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
           b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)]
objects += [b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
            b"/Contents 4 0 R >>"] * pages
out = bytearray(b"%PDF-1.4\n")
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(folder + "/long.pdf", "wb").write(out)

# A PNG header declaring 30,000 × 30,000 pixels (3.6 GB decoded), a little image data, its end.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 30000, 30000, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * 90001 * 4)) + chunk(b"IEND", b"")
open(folder + "/huge.png", "wb").write(png)
PY

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$app/status"; }
attach() {
  press "Add"
  press "Attach file…" --role "menu item"
  wait_for_names "Attach" "Cancel"
  a11y activate
  keys ctrl+l
  a11y write "$1"
  keys Return
  wait_gone "Attach"
}
meeting_json() { meeting_files | sed -n 1p; }
# The stored note of the material named $1, once its text reading has finished.
note_of() {
  /usr/bin/python3 - "$(meeting_json)" "$1" <<'PY'
import json, sys
for material in json.load(open(sys.argv[1])).get("attachments", []):
    if material.get("displayName") == sys.argv[2] and material.get("textExtractionNote"):
        print(material["textExtractionNote"])
        sys.exit(0)
sys.exit(1)
PY
}
noted() { [ "$(note_of "$1")" = "$2" ]; }
stored_count() {
  /usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1])).get("attachments", [])))' "$(meeting_json)"
}

start_app
press "Skip for now"
wait_for_names "Your conversations, connected."
press "File"
press "New Meeting" --role "menu item"
wait_for_names "Start recording"
sleep 2
before_kb="$(peak_kb)"

attach "$materials/bomb.docx"
wait_for_names "bomb.docx"
wait_until "read the DOCX" noted bomb.docx \
  "Office text exceeds the local indexing limit; the original file is still attached."
attach "$materials/long.pdf"
wait_for_names "long.pdf"
wait_until "read the PDF" noted long.pdf "Text indexed locally. Pages after 100 were not indexed."
/usr/bin/python3 - "$(meeting_json)" <<'PY' || fail "the PDF's text is not its first 100 pages"
import json, sys
text = next(m for m in json.load(open(sys.argv[1]))["attachments"] if m["displayName"] == "long.pdf")["extractedText"]
assert "[Page 100]\nQuarterly plan" in text and "[Page 101]" not in text
PY
attach "$materials/huge.png"
wait_for_names "huge.png"
wait_until "read the PNG" noted huge.png \
  "This image has too many pixels to read its text locally; the original file is still attached."
screenshot e2e-hostile-materials.png

for name in bomb.docx long.pdf huge.png; do
  press "$name"
  extension="${name##*.}"
  wait_until "opened $name" grep -q "^file://$library/meetings/.*/attachments/[0-9A-F-]*\.$extension\$" \
    "$XDG_RUNTIME_DIR/opened.txt"
done

after_kb="$(peak_kb)"
rise_mb=$(((after_kb - before_kb) / 1024))
echo "app-hostile-files: peak resident memory $((before_kb / 1024)) MB before, $((after_kb / 1024)) MB after (rise $rise_mb MB)"
[ "$rise_mb" -lt 500 ] || fail "the peak resident memory rose by $rise_mb MB while attaching and reading"

# The window still answers: the File menu opens.
opened_at="$(date +%s.%N)"
press "File"
wait_for_names "Open Demo Meeting"
echo "app-hostile-files: the File menu opened in $(seconds_since "$opened_at") s"
keys Escape
wait_gone "Open Demo Meeting"

# Killed while it copies a large attachment.
attachments_folder="$(dirname "$(meeting_json)")/attachments"
stored_before="$(ls "$attachments_folder" | sort)"
document_before="$(sha256sum <"$(meeting_json)")"
head -c 480000000 /dev/urandom >"$materials/large.pdf"
attach_killed=
press "Add"
press "Attach file…" --role "menu item"
wait_for_names "Attach" "Cancel"
a11y activate
keys ctrl+l
a11y write "$materials/large.pdf"
keys Return
for _ in $(seq 20000); do
  if compgen -G "$attachments_folder/.pending-*" >/dev/null; then
    kill -KILL "$app"
    attach_killed=1
    break
  fi
  sleep 0.001
done
wait "$app" 2>/dev/null || true
[ -n "$attach_killed" ] || fail "the large attachment's copy was never seen under way"
compgen -G "$attachments_folder/.pending-*" >/dev/null || fail "the kill did not fall during the copy"

start_app
wait_for_name_starting "⁨Untitled meeting⁩, "
read_names
row="$(grep -m1 '^⁨Untitled meeting⁩, ' "$XDG_RUNTIME_DIR/accessible-names.txt")" || fail "no row lists the meeting"
! compgen -G "$attachments_folder/.pending-*" >/dev/null || fail "the interrupted attach's copy is still there"
[ "$(ls "$attachments_folder" | sort)" = "$stored_before" ] || fail "the meeting's attachments folder changed"
[ "$(sha256sum <"$(meeting_json)")" = "$document_before" ] || fail "the meeting's document changed"
[ "$(stored_count)" -eq 3 ] || fail "the meeting lists $(stored_count) materials, not 3"
press "$row"
wait_for_names "bomb.docx" "long.pdf" "huge.png"
screenshot e2e-hostile-after-kill.png
stop_app

echo "app-hostile-files: a 2 GB DOCX part, 10,000 pages and 30,000 × 30,000 pixels bounded; a killed attach left nothing"
