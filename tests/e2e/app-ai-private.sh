#!/usr/bin/env bash
# A new person sets up private AI and gets notes written on this computer, on a fresh home with
# nothing written by the test. The deployment is a program folder of its own (nolt and nolt-llm
# linked into it, with its model table beside them naming the writer file's pinned revision and
# size but no digest) and names a model host on this computer through HF_ENDPOINT: a loopback
# host (model-host.py) that publishes each file's SHA-256 and size as the public host does and
# serves a tiny random-weight GGUF as the writer and a tiny whisper.cpp model as the speech model.
#   - the Recording tab's spelling helper row, with whisper.cpp picked, downloads the speech model
#     the helper is, which then replaces PocketSphinx as the transcription engine;
#   - "AI & cost" → "Private — everything stays on this computer" → "Set up private AI", reached
#     by Tab and pressed by Space, downloads the writer from the host, with progress, and says the
#     setup is ready, the keyboard staying on the progress's first button all along;
#   - a recording imported into a new meeting is transcribed by whisper.cpp and its notes are
#     written by the built-in writer through nolt-llm;
#   - with the writer's model removed, the next launch's "Check AI setup" names it missing, and
#     its "Download model" brings it back.
#   app-ai-private.sh <nolt program> <nolt-llm> <writer GGUF> <tiny whisper models folder> <artifacts folder>
# Runs itself again in a private desktop session (desktop-session.sh).
set -euo pipefail

nolt="$1"
helper="$2"
writer_model="$3"
whisper_models="$4"
artifacts="$5"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$artifacts"
. "$here/desktop-session.sh" "$here/app-ai-private.sh" "$@"

log="$XDG_STATE_HOME/Nolt/logs/nolt.log"
fail() { echo "app-ai-private: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
. "$here/window-tools.sh"

# The deployment: hard links keep the running program's own folder this one, where the app looks
# for nolt-llm, its model table and the shared files.
deployment="$(mktemp -d -p "$(dirname "$nolt")" deployment.XXXXXX)"
host_pid=""
trap 'kill ${host_pid:+"$host_pid"} 2>/dev/null || true; rm -rf "$deployment"' EXIT
mkdir -p "$deployment/bin"
ln "$nolt" "$deployment/bin/nolt"
ln "$helper" "$deployment/bin/nolt-llm"
ln -s "$(cd "$(dirname "$nolt")/.." && pwd)/share" "$deployment/share"
commit=675cff42a74c774d6cb76f76d8eacb49b48c9b93
repo=google/gemma-4-E2B-it-qat-q4_0-gguf
gguf=gemma-4-E2B_q4_0-it.gguf
cat >"$deployment/bin/local-model-recommendations.json" <<EOF
{"engines": {
   "asr": {"parakeet-v3-coreml": {"display_name": "whisper.cpp v3 (on-device)", "download_gb": 0.01}},
   "writer": {"gemma4-e2b-it-qat": {"display_name": "Gemma 4 E2B (small, fast)", "download_gb": 0.01,
     "ollama_tag": "gemma4:e2b-it-qat", "resident_gb": {"4k": 0.1},
     "gguf": {"url": "https://huggingface.co/$repo/resolve/$commit/$gguf", "size_bytes": $(stat -c %s "$writer_model"),
              "file": "$gguf"}}}},
 "tiers": [{"id": "x86-64-any", "match": {"arch": "x86_64"}, "asr": {"batch": "parakeet-v3-coreml"},
   "writer": {"default": "gemma4-e2b-it-qat", "num_ctx": 4096},
   "user_message": "We'll download a speech model and a small note-writer. Everything stays on this computer."}]}
EOF

# Every whisper.cpp file a machine's tier may ask for, multilingual or English only.
requests="$XDG_RUNTIME_DIR/model-host-requests.txt"
served=("$repo/$gguf=$writer_model")
for model in base small large-v3-turbo; do served+=("ggerganov/whisper.cpp/ggml-$model.bin=$whisper_models/tiny-multilingual.bin"); done
for model in base small medium; do served+=("ggerganov/whisper.cpp/ggml-$model.en.bin=$whisper_models/tiny.en.bin"); done
# The writer's download waits halfway, so its progress can be seen.
export MODEL_HOST_HOLD="$repo/$gguf" MODEL_HOST_RELEASE="$XDG_RUNTIME_DIR/model-host.release"
/usr/bin/python3 "$here/model-host.py" "$requests" "${served[@]}" >"$XDG_RUNTIME_DIR/model-host.port" &
host_pid=$!
wait_for_port "$XDG_RUNTIME_DIR/model-host.port" "model host"
export HF_ENDPOINT="http://127.0.0.1:$port"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$deployment/bin/nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"'
press "Skip for now"
wait_for_names "Library"

# The Recording tab's spelling helper row under whisper.cpp: its download fetches the speech
# model the helper is, which then transcribes the library's meetings in PocketSphinx's place.
press "Edit" --role "menu bar"
press "Settings…" --role "menu item"
settings_tab "Recording"
a11y focus "Provider" --role "combo box"
keys Down
wait_for_names "Use my vocabulary to spell names and terms" \
  "Not downloaded yet. Until then whisper.cpp transcribes without your vocabulary."
screenshot e2e-ai-private-spelling.png
press "Download spelling helper (the speech model it uses)"
wait_for_names "Spelling helper downloaded. whisper.cpp uses your vocabulary from the next transcription."
wait_gone "Download spelling helper (the speech model it uses)"
screenshot e2e-ai-private-spelling-ready.png
settings_tab "AI & cost"
wait_for_names "Audio → Whisper v3 on this computer"
# The recording setup page's transcription card has the same row, over the stored switch.
settings_tab "Setup"
press "Review devices and test audio"
wait_for_names "Set up recording" "Use my vocabulary to spell names and terms"
# Below the card's fold: the preparation the Recording tab's row ran shows here too.
a11y wait "Spelling helper downloaded. whisper.cpp uses your vocabulary from the next transcription." \
  --within "Set up recording" --hidden
screenshot e2e-ai-private-setup-spelling.png
press "Done" --within "Set up recording"
wait_gone "Set up recording"
settings_tab "AI & cost"

press "Private — everything stays on this computer"
wait_for_names "Set up private AI"
screenshot e2e-ai-private-start.png
# By the keyboard, which goes on to the progress's button and stays on the phase's first button
# as the steps move, the download's progress included, until the setup is ready.
a11y activate "Settings"
tab_to "Set up private AI"
keys space
wait_for_names "Downloading… 0.0 GB of 0.0 GB (50%)"
wait_for_focus "Pause download"
screenshot e2e-ai-private-progress.png
touch "$MODEL_HOST_RELEASE"
wait_for_names "Ready. Nolt will transcribe and write notes on this computer."
wait_for_focus "Set up again"
screenshot e2e-ai-private-ready.png
grep -q "GET /api/models/ggerganov/whisper.cpp/revision/main" "$requests" || fail "the speech model's commit was not asked"
grep -q "GET /api/models/$repo/tree/$commit " "$requests" || fail "the writer's digest was not read from its host"
grep -q "GET /$repo/resolve/$commit/$gguf" "$requests" || fail "the writer was not downloaded from the host"
grep -q "GET /ggerganov/whisper.cpp/resolve/[0-9a-f]*/ggml-" "$requests" || fail "the speech model was not downloaded from the host"
keys Escape

# A spoken recording: the tiny speech model's words are noise, and so are the tiny writer's, but
# each comes from its engine on this computer.
espeak-ng -v en-us -w "$XDG_RUNTIME_DIR/standup.wav" "the standup moves to half past nine on monday" || fail "espeak-ng failed"
import_into_new_meeting "$XDG_RUNTIME_DIR/standup.wav"
wait_for_names "Saved recordings (1)"
press "Process audio"
wait_for_log '"event":"transcription.finish".*"provider":"On-device (whisper.cpp)","result":"speech"'
# The writer's 2,048 tokens of noise take minutes in the sanitized build on a loaded machine.
window_wait=900 wait_for_log '"event":"writing.finish"'
grep -q '"event":"writing.finish".*"provider":"On-device writing (built in)"' "$log" || fail "the built-in writer did not write the notes"
wait_gone "Creating notes…"
screenshot e2e-ai-private-notes.png

stop_app

# The writer's model removed by hand (to free space, say): the next launch's health check names it
# missing with its fix, and the fix downloads it again.
removed="$(find "$HOME" "$XDG_DATA_HOME" -name "$gguf" -path '*/models/*' 2>/dev/null | sed -n 1p)"
[ -n "$removed" ] || fail "the writer's model is not in the library's models folder"
rm "$removed"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$deployment/bin/nolt" >"$XDG_RUNTIME_DIR/nolt.out" 2>&1 &
app=$!
wait_for_log '"event":"window.firstFrame"' 2
open_settings_tab "AI & cost"
press "Check AI setup" --role "push button"
wait_for_names "The note-writing model isn't downloaded yet, or its download was paused." "Download model"
screenshot e2e-ai-private-health.png
press "Download model"
wait_for_names "Downloaded. Runs inside Nolt with no other app, and unloads after each note."
[ -f "$removed" ] || fail "the health check's fix did not download the writer's model"
screenshot e2e-ai-private-health-fixed.png

stop_app
echo "app-ai-private: private AI writes the notes, and the health check mends a missing model; screenshots in $artifacts/e2e-ai-private*.png"
